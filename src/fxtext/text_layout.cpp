/*
 * Turns caption lines into positioned text pieces and drives the timers of scrolling and fading
 * captions. BreakLine cuts a line at a column count, preferring to cut after a space or
 * punctuation outside quotes. WrapInto and WrapLine turn a pixel width into that column count
 * through the measure callback and break again any piece that is still too wide. LayoutText and
 * LayoutScrollText stack the pieces with RowAdvance and align them with AlignedX. ScrollMotion,
 * FadeLevel and HotTrack are state machines that advance one step per Tick call: the scroll
 * offset, the alpha level and the hover level.
 */
#include "fxtext/text_layout.h"

#include "gfx/textchars.h"

#include <algorithm>
#include <cmath>

namespace orv::fx {

namespace {

// A piece may end right after one of these characters.
bool IsBreakChar(char c) {
    switch (c) {
    case '\t':
    case ' ':
    case '!':
    case ',':
    case '-':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The end of one piece that starts at start: where it ends, and where the
// next piece starts.
struct PieceEnd {
    // end excludes any line break; next is where the following piece starts, after skipped break
    // characters or a line break.
    size_t end, next;
};

// Whether the character at i is a single break character (one byte, no mark
// attached to it).
bool BreakCharAt(std::string_view line, size_t i) {
    return IsBreakChar(line[i]) && gfx::NextCharBoundary(line, i) == i + 1;
}

// Columns: a wide character counts 2, any other character counts 1. Text inside matching quotes is
// never broken. Once col passes m, the piece ends after the last break character seen. If there
// was none, the piece runs on to the line break or the end of the line.
PieceEnd NextPiece(std::string_view line, size_t start, size_t m) {
    size_t col = 0;
    size_t lastBreakEnd = std::string_view::npos;
    char quote = 0;
    size_t i = start;
    while (i < line.size()) {
        const char c = line[i];
        if (IsLineBreak(c)) {
            // "\r\n" counts as one break.
            const size_t next =
                i + (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n' ? 2 : 1);
            return {i, next};
        }
        // One whole character: a base with its marks, a pair of surrogates'
        // worth of bytes, a joined emoji sequence.
        const size_t end = gfx::NextCharBoundary(line, i);
        const bool wide = gfx::IsWideChar(gfx::DecodeUtf8(line, i).value);
        // A wide character that would reach column m starts the next piece, unless it is the first
        // character of this piece.
        if (wide && col + 1 >= m && i > start)
            return {i, i};
        if (wide) {
            col += 2;
        } else {
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (end == i + 1 && IsBreakChar(c)) {
                lastBreakEnd = end;
            }
            ++col;
        }
        i = end;
        // Example: "Hello, world" with m 5: the comma brings col to 6 and sets lastBreakEnd to 6.
        // The following space is skipped, so the piece is "Hello," and the next piece starts at
        // "world".
        if (col > m && lastBreakEnd != std::string_view::npos) {
            size_t next = lastBreakEnd;
            while (next < line.size() && BreakCharAt(line, next))
                ++next;
            return {lastBreakEnd, next};
        }
    }
    return {line.size(), line.size()};
}

} // namespace

std::vector<std::string> BreakLine(std::string_view line, int maxColumn) {
    // Column limits below 2 are treated as 2.
    const size_t m = static_cast<size_t>(std::max(maxColumn, 2));
    std::vector<std::string> pieces;
    size_t start = 0;
    // A do-while, so an empty line still yields one empty piece. A line ending in a line break
    // yields no empty trailing piece, because next reaches the end of the line.
    do {
        const PieceEnd p = NextPiece(line, start, m);
        pieces.emplace_back(line.substr(start, p.end - start));
        start = p.next;
    } while (start < line.size());
    return pieces;
}

namespace {

// Breaks text at the column that fits availableWidth; a piece that still
// comes out too wide (a proportional font: the column counts characters,
// not pixels) is broken again, as long as it can be.
void WrapInto(std::string_view text, int availableWidth, const MeasureText& measure,
              std::vector<std::string>& out) {
    const int width = measure(text).width;
    if (width <= availableWidth || width <= 0) {
        out.emplace_back(text);
        return;
    }
    const auto columns = static_cast<int64_t>(gfx::CountColumns(text));
    // Estimates the columns that fit from the average column width. Example: 300 px for 30 columns
    // with 100 px available gives 10. The loop then shrinks the estimate until that prefix
    // measures within the width.
    int64_t n = std::min<int64_t>(
        static_cast<int64_t>(std::max(availableWidth, 0)) * columns / width, INT32_MAX);
    while (n > 0 &&
           measure(gfx::PrefixOfColumns(text, static_cast<size_t>(n))).width > availableWidth)
        --n;
    std::vector<std::string> pieces = BreakLine(text, static_cast<int>(n));
    if (pieces.size() == 1 && pieces[0].size() == text.size()) {
        out.push_back(std::move(pieces[0])); // nothing to break at
        return;
    }
    // Recursion stops when a piece fits, measures zero wide, or cannot be broken any further.
    for (const std::string& piece : pieces)
        WrapInto(piece, availableWidth, measure, out);
}

} // namespace

std::vector<std::string> WrapLine(std::string_view line, bool wordWrap, int availableWidth,
                                  const MeasureText& measure) {
    // An empty line becomes one space, so it still produces a piece with a row height.
    const std::string_view text = line.empty() ? std::string_view(" ") : line;
    if (!wordWrap)
        return {std::string(text)};
    std::vector<std::string> out;
    WrapInto(text, availableWidth, measure, out);
    return out;
}

int RowAdvance(int rowPitch, int height) {
    // rowPitch is a percentage added to the height. Example: pitch 50 and height 13 give 19.5,
    // which rounds to 20; pitch -50 gives 6.5, which rounds to 6.
    const double advance = (rowPitch / 100.0 + 1.0) * height;
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(advance));
}

int AlignedX(uint8_t alignment, int clientWidth, int border, int width) {
    switch (alignment) {
    case kAlignRight:
        return clientWidth - border - width;
    case kAlignCenter:
        // Centring ignores the border.
        return (clientWidth - width) / 2;
    default:
        return border;
    }
}

Placed PlaceLabel(std::string_view caption, TextSize size, int clientWidth, int clientHeight,
                  int border, uint8_t alignment, uint8_t layout) {
    Placed p;
    p.text = std::string(caption);
    p.x = AlignedX(alignment, clientWidth, border, size.width);
    // The caption is placed as one piece, with no wrapping; any layout other than centre or bottom
    // places it at the top border.
    switch (layout) {
    case kLayoutCenter:
        p.y = (clientHeight - size.height) / 2;
        break;
    case kLayoutBottom:
        p.y = clientHeight - border - size.height;
        break;
    default:
        p.y = border;
        break;
    }
    return p;
}

std::vector<Placed> LayoutText(const std::vector<std::string>& lines, const TextBox& box,
                               const MeasureText& measure) {
    std::vector<Placed> out;
    int y = box.border;
    const int available = box.clientWidth - 2 * box.border;
    for (const std::string& line : lines) {
        // New lines stop once y passes the bottom border, but every piece of a line already begun
        // is placed, even below that border.
        if (y > box.clientHeight - box.border)
            break;
        for (std::string& piece : WrapLine(line, box.wordWrap, available, measure)) {
            // Measured with a trailing space, so even an empty piece gets a row height.
            const int h = measure(piece + " ").height;
            const int x =
                AlignedX(box.alignment, box.clientWidth, box.border, measure(piece).width);
            out.push_back({std::move(piece), x, y});
            y += RowAdvance(box.rowPitch, h);
        }
    }
    return out;
}

// ------------------------------------------------------------- scrolling

int FadeBand(bool fade, int fadeHeight, int viewHeight) {
    if (!fade)
        return 0;
    // The band is at most half the view. Example: a fade height of 40 in a view of 60 gives 30. A
    // band of 1 becomes 0.
    const int band = std::clamp(fadeHeight, 0, std::max(viewHeight, 0) / 2);
    return band == 1 ? 0 : band;
}

ScrollImage LayoutScrollText(const std::vector<std::string>& lines, const ScrollBox& box,
                             const MeasureText& measure, int maxHeight) {
    const int64_t view = std::max(box.height, 0);
    // Head and tail space are percentages of the view height, each clamped to 0..150. Example:
    // view 200 and headSpace 50 give 100.
    const int64_t head = view * std::clamp(box.headSpace, 0, 150) / 100;
    const int64_t tail = view * std::clamp(box.tailSpace, 0, 150) / 100;
    const int64_t top = FadeBand(box.fade, box.fadeHeight, box.height) + head;

    // Measuring pass: every piece of a line advances by the line's height.
    int64_t height = top;
    std::vector<std::vector<std::string>> wrapped;
    for (const std::string& line : lines) {
        wrapped.push_back(WrapLine(line, box.wordWrap, box.width, measure));
        // Every line is still wrapped, but heights stop adding up once maxHeight has been passed.
        if (height <= maxHeight) {
            const int h = measure((line.empty() ? std::string(" ") : line) + " ").height;
            height += static_cast<int64_t>(wrapped.back().size()) * RowAdvance(box.rowPitch, h);
        }
    }
    // The image is at least the view height and at most maxHeight.
    height = std::clamp<int64_t>(std::max(height + tail, view), 0, std::max(maxHeight, 0));

    // Drawing pass.
    ScrollImage image;
    image.height = static_cast<int>(height);
    int64_t y = top;
    for (std::vector<std::string>& pieces : wrapped)
        for (std::string& piece : pieces) {
            const int h = measure(piece + " ").height;
            // Drawing stops at the first piece that would cross the bottom of the image.
            if (y + h > image.height)
                return image;
            const int x = AlignedX(box.alignment, box.width, 0, measure(piece).width);
            image.pieces.push_back({std::move(piece), x, static_cast<int>(y)});
            y += RowAdvance(box.rowPitch, h);
        }
    return image;
}

int BandFactor(int b, int band) {
    // Maps band rows 0..band-1 onto 0..255. Example: band 5 gives 0, 63, 127, 191 and 255.
    return band > 1 ? b * 255 / (band - 1) : 255;
}

ScrollMotion::ScrollMotion(int fullHeight, int step, int repeatCount, int repeatDelay)
    : fullHeight_(std::max(fullHeight, 1)), step_(step), repeatCount_(std::max(repeatCount, 0)),
      repeatDelay_(std::max(repeatDelay, 0)) {}

ScrollMotion::Tick ScrollMotion::OnTick() {
    if (offset_ == 0) {
        ++passes_;
        // A repeatCount of 0 repeats forever. On completion passes_ becomes -1, so the next tick
        // at offset 0 brings the count back to 0.
        if (repeatCount_ != 0 && passes_ >= repeatCount_) {
            passes_ = -1;
            return Tick::Completed;
        }
        // Returns Pause without moving; AfterPause makes the first step.
        if (repeatDelay_ != 0)
            return Tick::Pause;
    }
    int64_t next = static_cast<int64_t>(offset_) + step_;
    // Example: fullHeight 100, step 3, offset 99 gives 102, which is replaced by 0 rather than
    // wrapped to 2, so every pass starts exactly at 0 and gets counted.
    if (step_ > 0 && next >= fullHeight_) {
        next = 0;
    } else if (next < 0) {
        // Moving up: stop at the start of the pass so that it is counted,
        // and from there wrap to the end of the image.
        next = offset_ > 0 ? 0 : next;
    }
    return SetOffset(next) ? Tick::Moved : Tick::Still;
}

void ScrollMotion::AfterPause() {
    SetOffset(static_cast<int64_t>(offset_) + step_);
}

bool ScrollMotion::SetOffset(int64_t v) {
    // Reduced into 0..fullHeight-1. Example: -3 with fullHeight 100 gives 97. The result tells
    // whether the offset changed.
    int64_t m = v % fullHeight_;
    if (m < 0)
        m += fullHeight_;
    if (m == offset_)
        return false;
    offset_ = static_cast<int>(m);
    return true;
}

// ---------------------------------------------------------------- fading

void FadeLevel::Reset(int alpha) {
    // Every level is set at once and any pending fade-out is cancelled, so the first Tick reports
    // nothing.
    requested_ = target_ = current_ = std::clamp(alpha, 0, 100);
    pending_ = false;
}

void FadeLevel::SetSteps(int inStep, int outStep) {
    // Steps are at least 1, so every fade reaches its target.
    inStep_ = std::max(inStep, 1);
    outStep_ = std::max(outStep, 1);
}

void FadeLevel::FadeTo(int value) {
    requested_ = std::clamp(value, 0, 100);
    // During a fade-out the request is only recorded; Tick adopts it once the fade-out has
    // finished.
    if (pending_)
        return;
    target_ = requested_;
    // Without fading, the level jumps to the request at once.
    if (!fade_)
        current_ = requested_;
}

void FadeLevel::BeginFadeOut() {
    pending_ = true;
    target_ = 0;
}

bool FadeLevel::Tick() {
    // true means a new target was taken, either after a fade-out ended or for a request made
    // meanwhile; false means the level moved or there was nothing to do.
    if (current_ == target_) {
        if (pending_) {
            pending_ = false;
            target_ = requested_;
            return true;
        }
        if (target_ == requested_)
            return false;
        target_ = requested_;
        return true;
    }
    // Moves toward the target without overshooting. Example: 100 toward 0 with outStep 30 goes 70,
    // 40, 10, 0.
    if (current_ < target_)
        current_ = std::min(current_ + inStep_, target_);
    else
        current_ = std::max(current_ - outStep_, target_);
    return false;
}

void HotTrack::SetFade(bool fade, int fadeDelayMs) {
    fade_ = fade;
    // The step is chosen so that a full 0..255 sweep takes about fadeDelayMs worth of ticks. A
    // delay of 0 is treated as 1 ms, and the step is at least 1.
    step_ = std::max(1, kTickMs * 255 / std::max(fadeDelayMs, 1));
}

void HotTrack::Enter() {
    if (fade_) {
        // State 1 fades in and state 2 fades out; state 0 is idle. Without fading, the level jumps
        // straight to 255, or to 0 in Leave.
        state_ = 1;
    } else {
        state_ = 0;
        level_ = position_ = 255;
    }
}

void HotTrack::Leave() {
    if (fade_) {
        state_ = 2;
    } else {
        state_ = 0;
        level_ = position_ = 0;
    }
}

void HotTrack::Disable() {
    state_ = 0;
    level_ = position_ = 0;
}

bool HotTrack::Tick() {
    if (state_ == 0)
        return false;
    // position_ is reset to level_ when the two differ by more than 1.
    if (std::abs(position_ - level_) > 1)
        position_ = level_;
    if (state_ == 1) {
        position_ += step_;
        if (position_ >= 255) {
            position_ = 255;
            state_ = 0;
        }
    } else {
        position_ -= step_;
        if (position_ <= 0) {
            position_ = 0;
            state_ = 0;
        }
    }
    const int old = level_;
    level_ = position_;
    // Reports whether the visible level changed. The state returns to 0 at either end of the
    // range, so later ticks do nothing.
    return level_ != old;
}

} // namespace orv::fx
