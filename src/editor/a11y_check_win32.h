// The accessibility check window: every page's objects as a screen reader
// meets them (name and role, in reading order), and the check's warnings
// with their count. A row chosen (double click, or Enter) goes to its
// object in the editor.
#pragma once

#include "editor/a11y_report.h"

#include <windows.h>

#include <functional>

namespace orv::editor {

inline constexpr const char* kAccessibilityCaption = "Accessibility";

// Runs the window modally over owner with report. goTo, when given, is
// called with the page and the place of a chosen row (an empty place for a
// page's own row) once the window has closed; without it rows only show.
void RunAccessibilityCheck(HWND owner, const AccessibilityReport& report,
                           const std::function<void(int page, const ObjectPlace& place)>& goTo);

} // namespace orv::editor
