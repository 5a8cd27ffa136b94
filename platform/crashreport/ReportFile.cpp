#include "platform/crashreport/ReportFile.h"

#include "platform/crashreport/BugReport.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/TargetFile.h"

namespace ReportFile {

namespace {

std::string ReadAll(const std::string& path) {
    if (!FileExists(path))
        return {};
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::string content(size_t(file.Size()), '\0');
    file.ReadBuffer(content.data(), Integer(content.size()));
    return content;
}

// Where the old reports that can stay begin: the first report start at or after from,
// else the end.
size_t KeptFrom(const std::string& old, size_t from) {
    const std::string start = std::string("\n") + BugReport::FirstLineStart;
    if (from == 0 && old.compare(0, start.size() - 1, start, 1) == 0)
        return 0;
    const size_t found = old.find(start, from == 0 ? 0 : from - 1);
    return found == std::string::npos ? old.size() : found + 1;
}

} // namespace

void Append(const std::string& path, const std::string& report, Cardinal limit) {
    const std::string old = ReadAll(path);
    if (report.size() >= limit) {
        TFileStream(path, fmCreate).WriteBuffer(report.data(), Integer(limit));
        return;
    }
    if (old.size() + report.size() <= limit) {
        TFileStream file(path, FileExists(path) ? fmOpenWrite | fmShareDenyWrite : fmCreate);
        file.Seek(0, TSeekOrigin::soEnd);
        file.WriteBuffer(report.data(), Integer(report.size()));
        return;
    }
    // Written whole beside the file and moved over it, so a failed write leaves the old reports.
    const std::string content = old.substr(KeptFrom(old, old.size() + report.size() - limit)) + report;
    WriteWholeFile(path, [&content](TStream& file) { file.WriteBuffer(content.data(), Integer(content.size())); });
}

} // namespace ReportFile
