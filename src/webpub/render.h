// The renderer of the web page's pictures on Windows: each page is built in
// a player window, run as the player runs it up to its first picture, and
// painted; objects are driven as a user drives them (the pointer over
// them, pressed) or changed as the action engine changes them, and
// painted again.
#pragma once

#include "webpub/webfolder.h"

#include <memory>
#include <string>

namespace orv::webpub {

// Null when the project cannot be read (reported in error).
std::unique_ptr<PageRenderer> MakePlayerRenderer(const std::string& projectFolder,
                                                 std::string& error);

} // namespace orv::webpub
