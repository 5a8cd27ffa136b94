// The report file: every report appended, the file kept at a size limit.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

namespace ReportFile {

// Appends the report to the file, which is made when missing, and keeps the file at limit bytes
// or less: the oldest reports give way, the newest stays whole (only a report larger than the
// limit on its own is cut to it). Reports are found by their first line. A file that can be
// neither read nor written raises the stream's error.
void Append(const std::string& path, const std::string& report, Cardinal limit);

} // namespace ReportFile
