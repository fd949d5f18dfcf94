// Stored text (a Text's lines, a ScrollText's lines) through the line
// breaker and the scroll layout: whatever the bytes, every piece is a run
// of the line in order, nothing is invented, no piece starts or ends inside
// a character, and the layout stays inside its height cap.
#include "fuzz/check.h"
#include "fxtext/text_layout.h"
#include "gfx/textchars.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace orv;

fx::TextSize Cells(std::string_view text) {
    return {static_cast<int>(gfx::CountColumns(text)) * 7, 13};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int column = data[0] % 40;
    const std::string_view line(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto pieces = fx::BreakLine(line, column);
    // The character boundaries of the line.
    std::vector<bool> boundary(line.size() + 1, false);
    for (size_t i = 0; i < line.size(); i = gfx::NextCharBoundary(line, i))
        boundary[i] = true;
    boundary[line.size()] = true;
    size_t at = 0;
    for (const std::string& piece : pieces) {
        // Pieces follow each other, with only dropped break characters and
        // line breaks between them.
        size_t found = at;
        while (found < line.size() && line.compare(found, piece.size(), piece) != 0)
            ++found;
        fuzz::Check(line.compare(found, piece.size(), piece) == 0,
                    "every piece is a run of the line, in order");
        fuzz::Check(boundary[found] && boundary[found + piece.size()],
                    "no piece starts or ends inside a character");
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
