// Version texts made from a file's version resource.
#pragma once

#include <string>

// The program's own version text, made at start-up.
extern std::string OwnVersionText;
// What the last GetFileVersionText found in the two-part form: an alpha or a beta build.
extern bool VersionIsAlpha, VersionIsBeta;
// Chooses the four-part form of GetFileVersionText; false from start-up on.
extern bool VersionNumericMode;

// The file version of FileName's version resource as text, or Default when the file does not
// exist or has no version resource. Two-part form "major.minor" (the minor with at least two
// digits) followed by " Beta", " Beta 2" to " Beta 5" or " Alpha" by the build number; four-part
// form "major.minor.release.build", followed by " Alpha" for a private build, otherwise " Beta"
// for a pre-release.
std::string GetFileVersionText(const std::string& FileName, const std::string& Default);

// GetFileVersionText of the program file, with the default "Undefined".
std::string GetOwnVersionText();

namespace dversion {
void Initialize();
void Finalize();
} // namespace dversion
