// The window that tells where a web page folder was written and shows its
// whole report, scrollable, with a button that opens the report file.
#pragma once

#include <string>

#include <windows.h>

namespace orv::editor {

inline constexpr const char* kPublishReportCaption = "Publish Report";
inline constexpr const char* kOpenReportButton = "&Open publish-report.txt";

// Shows the report (UTF-8, lines ended by LF) of the web page folder at
// target modally over owner until it is closed.
void ShowPublishReport(HWND owner, const std::string& target, const std::string& reportUtf8);

} // namespace orv::editor
