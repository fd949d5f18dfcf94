// The editor's small modal editors: a picture, a RichText object's
// document, a cursor, the design grid's size and the launcher's file
// information. Each works on a copy of the caller's value and hands a
// result back only when closed with OK after a change (true then); Cancel
// and the close box leave the caller's value as it was.
#pragma once

#include "model/values.h"
#include "publish/publish.h"

#include <windows.h>

#include <string>

namespace orv::editor::dialogs {

// "Image Editor": load, save, clear. On true picture holds the result
// (possibly no picture).
bool EditPicture(HWND owner, model::TPicture& picture);

// "Rich Editor" over a RichText object's document (Rich Text Format
// bytes).
bool EditRichText(HWND owner, std::string& document);

// "Select Cursor": true only when a cursor other than the current one was
// chosen.
bool PickCursor(HWND owner, int& cursor);

// "Grid Size": each side 2..99; true only when accepted with a value
// changed.
bool EditGridSize(HWND owner, int& x, int& y);

// "Executable File Information": the launcher's icon and three texts;
// true when the launcher was updated.
bool EditFileInformation(HWND owner, const publish::LauncherContext& launcher);

} // namespace orv::editor::dialogs
