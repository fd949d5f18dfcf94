// Pictures of what windows show, for looking at the program's screens
// from outside (tests, reviews): written only when the environment
// variable ORVEXA_SNAPSHOT_DIR names a folder.
#pragma once

#include "gfx/codecs.h"

#include <windows.h>

#include <string>

namespace orv::win {

// The folder pictures go to; empty when none are wanted.
std::string SnapshotDir();
// Writes image as the PNG file name in that folder.
void WriteSnapshotImage(const gfx::Image& image, const std::string& name);
// Redraws hwnd and writes what it shows on screen, its client area or the
// whole window, as name. Nothing while the window is hidden.
void WriteWindowSnapshot(HWND hwnd, const std::string& name, bool clientOnly = true);

} // namespace orv::win
