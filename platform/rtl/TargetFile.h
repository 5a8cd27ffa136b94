// Writing a file whole or not at all: the content goes into a new file beside the target, under
// a name of its own, and takes the target's place only once it is complete. A write that fails
// leaves no part-written file, and an older file of the target's name stays as it was.
#pragma once

#include "platform/rtl/FileStream.h"

#include <functional>
#include <memory>
#include <string>

class TTargetFile {
public:
    // An existing target is held from the start, so one that cannot be replaced (held open by
    // another program, read-only) is found before anything is written. A target that cannot be
    // replaced, or a new file that cannot be made, raises EFCreateError
    // 'Cannot create file "<target>". <system reason>'.
    explicit TTargetFile(const std::string& targetPath);
    // Removes the new file unless it has taken the target's place.
    ~TTargetFile();
    TTargetFile(const TTargetFile&) = delete;
    TTargetFile& operator=(const TTargetFile&) = delete;

    // The new file, open for reading and writing, not shared; none after MoveIntoPlace.
    TFileStream& Stream() { return *FStream; }

    // Closes the new file and puts it in the target's place, replacing the target; EFCreateError
    // as above when it cannot.
    void MoveIntoPlace();

private:
    std::string FTargetPath;
    std::string FNewPath;
    TFileHandle FExisting;
    std::unique_ptr<TFileStream> FStream;
};

// A target file filled by write, then put in place. What write raises passes on.
void WriteWholeFile(const std::string& fileName, const std::function<void(TStream& file)>& write);
