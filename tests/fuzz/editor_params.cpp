// Feeds arbitrary stored text to the action editor's readers of the
// slide-show and copy-file parameter strings. Whatever they read writes
// back into a string that reads the same again; numbers stay in range.
#include "editor/actions/action_kinds.h"
#include "fuzz/check.h"

#include <string>
#include <vector>

using namespace orv::editor::actions;
using orv::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> reset;
    SlideShowSettings s = ParseSlideShow(text, &reset);
    Check(s.style >= 0 && s.style <= 150, "style in range");
    Check(s.imageStyle >= 0 && s.imageStyle <= 4, "image style in range");
    Check(s.step >= 1 && s.step <= 99, "step in range");
    Check(s.stepDelay >= 1 && s.stepDelay <= 9999, "delay in range");
    Check(s.interval >= 0 && s.interval <= 99, "interval in range");
    std::vector<std::string> again;
    SlideShowSettings back = ParseSlideShow(FormatSlideShow(s), &again);
    Check(again.empty(), "written numbers read back");
    Check(FormatSlideShow(back) == FormatSlideShow(s), "slide show round trip");

    CopyFileSettings c = ParseCopyFile(text);
    const std::string written = FormatCopyFile(c);
    Check(FormatCopyFile(ParseCopyFile(written)) == written, "copy file round trip");
    int entry = MessageTypeEntry(c.messageType);
    Check(entry >= -1 && entry <= 1, "message type entry");
    return 0;
}
