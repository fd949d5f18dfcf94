// The burning window: the project folder laid out as a data disc, written
// to a disc in a recorder or saved as an ISO image file.
#pragma once

#include "burn/devices.h"

#include <windows.h>

#include <string>

namespace orv::burn {

// Shows the modal window "Burn CD/DVD" for the project folder with the
// disc's volume label, owned by owner (may be null). devices replaces the
// platform's disc service (tests); null uses it. False only when the
// window could not be created; a machine with no recorder, or no disc
// service, still gets the window and can save ISO images.
bool ShowBurnWindow(HWND owner, const std::string& projectFolder, const std::string& label,
                    DeviceService* devices = nullptr);

} // namespace orv::burn
