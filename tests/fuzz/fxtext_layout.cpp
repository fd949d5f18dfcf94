// Stored text (a Text's lines, a ScrollText's lines) through the line
// breaker and the scroll layout: whatever the bytes, every piece is a run
// of the line in order, nothing is invented, and the layout stays inside
// its height cap.
#include "fuzz/check.h"
#include "fxtext/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace orv;

bool HighLead(unsigned char c) {
    return c >= 0x81;
}

fx::TextSize Cells(std::string_view text) {
    return {static_cast<int>(text.size()) * 7, 13};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int column = data[0] % 40;
    const bool dbcs = data[1] & 1;
    const std::string_view line(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto pieces = fx::BreakLine(line, column, dbcs ? HighLead : nullptr);
    size_t at = 0;
    for (const std::string& piece : pieces) {
        const size_t found = line.find(piece, at);
        fuzz::Check(found != std::string_view::npos, "every piece is a run of the line, in order");
        at = found + piece.size();
    }
    fx::ScrollBox box;
    box.width = 70 + data[1];
    box.height = 50;
    box.wordWrap = true;
    const fx::ScrollImage img = fx::LayoutScrollText({std::string(line)}, box, Cells, 4000);
    fuzz::Check(img.height >= 0 && img.height <= 4000, "the image height stays within its cap");
    for (const fx::Placed& p : img.pieces)
        fuzz::Check(p.y >= 0 && p.y + 13 <= img.height, "every piece lies inside the image");
    return 0;
}
