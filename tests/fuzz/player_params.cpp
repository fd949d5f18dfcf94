// The parameter texts of actions as stored in a project: numbers, the
// slide-show and copy settings, channel tokens, viewer file types, line
// splitting and URLs for the shell.
#include "fuzz/check.h"
#include "player/action_params.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orv::player;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int32_t n = 0;
    if (ParseDecimal(text, n)) {
        std::string back = std::to_string(n);
        int32_t again = 0;
        orv::fuzz::Check(ParseDecimal(back, again) && again == n, "a number reads back");
    }
    SlideShowSettings show;
    try {
        ParseSlideShowSettings(text, show);
    } catch (const ActionError&) {
    }
    CopyFileSettings copy;
    ParseCopyFileSettings(text, copy);
    PlayChannelOfToken(text);
    StopChannelOfToken(text);
    std::string ext = ViewerExtension(text);
    orv::fuzz::Check(ext.size() <= text.size(), "an extension is part of the text");
    ConditionPath(text.substr(0, size / 2), text.substr(size / 2));
    size_t total = 0;
    for (const std::string& line : SplitLines(text))
        total += line.size();
    orv::fuzz::Check(total <= size, "lines are parts of the text");
    std::string url = EscapeShellUrl(text);
    orv::fuzz::Check(url.find('"') == std::string::npos, "no double quote reaches the shell");
    return 0;
}
