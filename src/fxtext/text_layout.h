// Where the effect-text controls put their words: breaking a line at a
// column, laying out a label, a multi-line text and the tall image of a
// scrolling text. Portable arithmetic over a measuring function, so the
// rules are tested natively with a font of known widths; the controls
// measure with the renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::fx {

// Stored alignment and layout values.
inline constexpr uint8_t kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2;
inline constexpr uint8_t kLayoutTop = 0, kLayoutCenter = 1, kLayoutBottom = 2;

// Breaks one line of UTF-8 text into pieces of at most about maxColumn
// columns (below 2 counts as 2). Columns count characters, not bytes: a
// character with its combining marks is one column, a wide character
// (CJK, kana, Hangul, emoji) two, and no piece ever splits a character. A
// piece ends after the last break character (tab, space, "!", ",", "-",
// ".", ":", ";", "?") seen before the column passes maxColumn, and the
// break characters right after it are dropped; text between a pair of
// single or double quotes is never broken apart; a line break in the text
// ends a piece; a wide character reached at column maxColumn - 1 or later
// starts a new piece, so CJK text without spaces still wraps. A word
// longer than the column stays whole.
std::vector<std::string> BreakLine(std::string_view line, int maxColumn);

struct TextSize {
    int width = 0, height = 0;
};
using MeasureText = std::function<TextSize(std::string_view text)>;

// The pieces a line is drawn as in a box availableWidth wide: the line
// itself (an empty line as one space) when it fits or wrapping is off;
// otherwise BreakLine at the largest column n, counted down from
// availableWidth x columns / line width, whose first n columns fit. A
// piece still wider than the box is broken again where it can be.
std::vector<std::string> WrapLine(std::string_view line, bool wordWrap, int availableWidth,
                                  const MeasureText& measure);

// The distance from one row to the next for a row height: the height plus
// rowPitch percent of it, rounded half to even (-100 puts rows on top of
// each other).
int RowAdvance(int rowPitch, int height);

// x of a piece width wide in a client clientWidth wide with a margin of
// border on the aligned side (centred pieces ignore the margin).
int AlignedX(uint8_t alignment, int clientWidth, int border, int width);

struct Placed {
    std::string text;
    int x = 0, y = 0;
};

// A one-line label: where its caption of the given size goes.
Placed PlaceLabel(std::string_view caption, TextSize size, int clientWidth, int clientHeight,
                  int border, uint8_t alignment, uint8_t layout);

// A multi-line text: the pieces of every line from the top margin down,
// until a line would start below the bottom margin.
struct TextBox {
    int clientWidth = 0, clientHeight = 0, border = 0;
    uint8_t alignment = kAlignLeft;
    bool wordWrap = true;
    int rowPitch = 0;
};
std::vector<Placed> LayoutText(const std::vector<std::string>& lines, const TextBox& box,
                               const MeasureText& measure);

// ---- scrolling text

struct ScrollBox {
    int width = 0, height = 0;
    uint8_t alignment = kAlignCenter;
    bool wordWrap = false;
    int rowPitch = 20;
    bool fade = true;
    int fadeHeight = 10;
    int headSpace = 0; // percent of the height, 0..150
    int tailSpace = 60;
};

// The fade band actually used for a view height: 0..height/2, and none
// for a band of one pixel (it has no rows to blend between).
int FadeBand(bool fade, int fadeHeight, int viewHeight);

// The tall image of a scrolling text: its height (at least the view
// height, at most maxHeight) and the pieces in it. Pieces that would lie
// below maxHeight are left out.
struct ScrollImage {
    int height = 0;
    std::vector<Placed> pieces;
};
ScrollImage LayoutScrollText(const std::vector<std::string>& lines, const ScrollBox& box,
                             const MeasureText& measure, int maxHeight);

// The blend factor (0..255) of row b of a fade band of band rows: 0 at the
// outer edge, 255 at the inner edge.
int BandFactor(int b, int band);
// A colour channel v moved toward the background channel c by factor a.
inline int BlendTowards(int v, int c, int a) {
    return c + ((a * (v - c)) >> 8);
}

// The scroll position of a scrolling text and its passes.
class ScrollMotion {
public:
    enum class Tick {
        Moved,     // the offset changed: paint
        Pause,     // a pass starts: wait RepeatDelay, then call AfterPause
        Completed, // the pass limit was reached: scrolling stops
        Still,     // nothing changed
    };
    ScrollMotion(int fullHeight, int step, int repeatCount, int repeatDelay);

    // One tick of the scroll timer.
    Tick OnTick();
    // The pause at the start of a pass is over: the offset moves one step.
    void AfterPause();
    // Sets the offset to v modulo the full height; false when unchanged.
    bool SetOffset(int64_t v);
    // Take effect from the next tick or pass, the offset and the pass
    // count unchanged.
    void SetStep(int step) { step_ = step; }
    void SetRepeatDelay(int delay) { repeatDelay_ = delay < 0 ? 0 : delay; }

    int Offset() const { return offset_; }
    int Passes() const { return passes_; }

private:
    int fullHeight_, step_, repeatCount_, repeatDelay_;
    int offset_ = 0;
    int passes_ = -1;
};

// ---- fading

// The opacity of a fading Label or Text: where it rests (requested), where
// it is heading (target) and where it is (current), moved by one step per
// tick. A deferred change (BeginFadeOut) fades to 0, reports the moment to
// swap the content, and fades back to the latest requested value; it is
// never lost, whatever the pointer asks for meanwhile.
class FadeLevel {
public:
    void Reset(int alpha);
    void SetFade(bool fade) { fade_ = fade; }
    // Steps below 1 count as 1.
    void SetSteps(int inStep, int outStep);

    // Clamps value into 0..100 and makes it the requested opacity; while a
    // deferred change waits, only that is recorded.
    void FadeTo(int value);
    // Fades out for a deferred change.
    void BeginFadeOut();
    // One tick; true when the deferred change is due (OnFadeDone).
    bool Tick();

    int Current() const { return current_; }
    int Target() const { return target_; }
    int Requested() const { return requested_; }
    bool ChangePending() const { return pending_; }

private:
    int requested_ = 100, target_ = 100, current_ = 100;
    int inStep_ = 10, outStep_ = 10;
    bool fade_ = true, pending_ = false;
};

// A link's cross-fade into its hot look: the level 0..255 of the hot image
// in the shown mix, moved every 55 ms.
class HotTrack {
public:
    static constexpr int kTickMs = 55;
    void SetFade(bool fade, int fadeDelayMs);
    void Enter();
    void Leave();
    void Disable();
    // One tick; true when the level changed.
    bool Tick();
    bool Fading() const { return state_ != 0; }
    int Level() const { return level_; }
    // The level added or removed per tick: at least 1.
    int Step() const { return step_; }

private:
    bool fade_ = true;
    int step_ = 23;
    int state_ = 0; // 0 idle, 1 fading in, 2 fading out
    int level_ = 0;
    int position_ = 0;
};

} // namespace orv::fx
