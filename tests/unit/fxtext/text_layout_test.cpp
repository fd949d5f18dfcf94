#include "fxtext/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::fx {
namespace {

using Pieces = std::vector<std::string>;

// A font of fixed cells: 7 pixels a column (a wide character takes two),
// 13 high. Counted here by hand from the code points, independently of the
// layout's own character rules: marks (U+0300-U+036F, U+3099) take no
// cell, CJK, Hangul, kana and emoji take two, anything else one.
TextSize Cells(std::string_view text) {
    int columns = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if ((cp >= 0x300 && cp <= 0x36F) || cp == 0x3099 || cp == 0x200D)
            continue;
        const bool wide =
            (cp >= 0x3040 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3) || cp >= 0x1F300;
        columns += wide ? 2 : 1;
    }
    return {columns * 7, 13};
}

TEST(BreakLine, BreaksAfterTheLastBreakCharacterBeforeTheColumn) {
    struct Case {
        std::string line;
        int column;
        Pieces want;
    } cases[] = {
        {"one two three four", 8, {"one two ", "three ", "four"}},
        // The piece ends after the last break character seen when the
        // column passes; the break characters right after it are dropped.
        {"alpha,   beta", 6, {"alpha, ", "beta"}},
        {"alpha,beta gamma", 6, {"alpha,", "beta ", "gamma"}},
        {"a-b c:d", 3, {"a-b ", "c:d"}},
        // Nothing to break at: the word stays whole.
        {"unbreakable", 4, {"unbreakable"}},
        // A column below 2 counts as 2.
        {"a b c", 0, {"a ", "b ", "c"}},
        // Quoted text is never broken apart.
        {"say 'a b c d' now", 6, {"say ", "'a b c d' ", "now"}},
        {"x \"p q r\" y", 4, {"x ", "\"p q r\" ", "y"}},
        // Line breaks already in the text end pieces.
        {"ab\r\ncd\nef", 40, {"ab", "cd", "ef"}},
        {"", 5, {""}},
        {"fits", 10, {"fits"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakLine(c.line, c.column), c.want) << c.line << " @" << c.column;
}

// Columns count characters: a wide character takes two, and one reached
// at column m - 1 or later starts a new piece. The expected pieces are
// worked out by hand from the column of each character.
TEST(BreakLine, WideCharactersWithoutSpacesStillWrapAndNothingIsSplit) {
    struct Case {
        const char* what;
        std::string line;
        int column;
        Pieces want;
    } cases[] = {
        // 日本語のテキスト, eight wide characters, at column 6: the first
        // three take columns 1-6; the fourth is reached at column 6 >= 5.
        {"Japanese", "日本語のテキスト", 6, {"日本語", "のテキ", "スト"}},
        // At column 4 the third character is reached at column 4 >= 3.
        {"Chinese", "中文文本测试", 4, {"中文", "文本", "测试"}},
        {"Korean", "한국어텍스트", 5, {"한국", "어텍", "스트"}},
        // Latin letters count one column each: "ab" then 日 reached at 2
        // (< 3, it stays), 本 reached at 4 >= 3.
        {"mixed", "ab日本cd", 4, {"ab日", "本cd"}},
        // Two-byte letters are one column each: the column passes 6 at
        // "c", after the second space (counting bytes it would pass at
        // "ó" and break after the first).
        {"Polish", "ab żó cd", 6, {"ab żó ", "cd"}},
        // A combining accent belongs to its letter: "e" + U+0301 is one
        // column, so the column passes 3 at the third "é", after the second
        // space.
        {"combining", "e\u0301 e\u0301 e\u0301", 3, {"e\u0301 e\u0301 ", "e\u0301"}},
        // A wide character followed by a mark: the pair moves as one.
        {"wide with mark", "かか\u3099か", 4, {"かか\u3099", "か"}},
        // Emoji outside the basic plane are wide and four bytes each.
        {"emoji", "😀😀😀", 4, {"😀😀", "😀"}},
        // An emoji sequence joined by U+200D is one character.
        {"joined emoji", "👩\u200D💻👩\u200D💻", 2, {"👩\u200D💻", "👩\u200D💻"}},
        // A space carrying a combining mark is no break character.
        {"marked space", "ab \u0301cd ef", 5, {"ab \u0301cd ", "ef"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakLine(c.line, c.column), c.want) << c.what << " @" << c.column;
}

TEST(WrapLine, WrapsAtTheLargestColumnThatFits) {
    // 100 pixels hold 14 cells of 7.
    EXPECT_EQ(WrapLine("the quick brown fox jumps", true, 100, Cells),
              (Pieces{"the quick ", "brown fox ", "jumps"}));
    EXPECT_EQ(WrapLine("the quick brown fox", false, 100, Cells), Pieces{"the quick brown fox"});
    EXPECT_EQ(WrapLine("short", true, 100, Cells), Pieces{"short"});
    // An empty line is one space.
    EXPECT_EQ(WrapLine("", true, 100, Cells), Pieces{" "});
    // No room at all: one character a column.
    EXPECT_EQ(WrapLine("a b", true, 0, Cells), (Pieces{"a ", "b"}));
}

// The column that fits is found on whole characters: a surrogate pair's
// bytes or a letter with its accent are measured and broken as one.
TEST(WrapLine, CharactersAtTheEdgeOfTheBoxStayWhole) {
    // 8 columns in a 35-pixel box (5 columns): the emoji would reach column
    // 6, so the piece ends after the space before it.
    EXPECT_EQ(WrapLine("abc 😀de", true, 35, Cells), (Pieces{"abc ", "😀de"}));
    // The accent of the fifth letter stays on it (5 columns fit).
    EXPECT_EQ(WrapLine("abcde\u0301 fg", true, 35, Cells), (Pieces{"abcde\u0301 ", "fg"}));
    // CJK without spaces in a 30-pixel box: two characters (28 pixels) a
    // row.
    EXPECT_EQ(WrapLine("日本語のテ", true, 30, Cells), (Pieces{"日本", "語の", "テ"}));
}

TEST(WrapLine, APieceTooWideForAProportionalFontIsBrokenAgain) {
    // "w" is three times as wide as the other characters: counting columns
    // alone would leave "ww ww ww" 120 pixels wide in a 60-pixel box.
    const MeasureText wide = [](std::string_view t) {
        int w = 0;
        for (char c : t)
            w += c == 'w' ? 15 : 5;
        return TextSize{w, 13};
    };
    const Pieces pieces = WrapLine("a b c d e f ww ww ww", true, 60, wide);
    for (const std::string& p : pieces)
        EXPECT_LE(wide(p).width, 60) << p;
    std::string joined;
    for (const std::string& p : pieces)
        joined += p;
    EXPECT_EQ(joined, "a b c d e f ww ww ww");
    // A word wider than the box stays whole.
    EXPECT_EQ(WrapLine("wwwwwwww", true, 60, wide), Pieces{"wwwwwwww"});
}

TEST(RowAdvance, AddsThePitchRoundingHalvesToEven) {
    struct Case {
        int pitch, height, want;
    } cases[] = {
        {0, 13, 13},   {20, 13, 16}, // 15.6
        {50, 13, 20},                // 19.5 -> 20
        {50, 15, 22},                // 22.5 -> 22
        {-100, 13, 0}, {-50, 13, 6}, // 6.5 -> 6
        {150, 10, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowAdvance(c.pitch, c.height), c.want) << c.pitch << " " << c.height;
}

TEST(PlaceLabel, AlignmentAndLayoutWithTheMargin) {
    const TextSize size{40, 12};
    struct Case {
        uint8_t alignment, layout;
        int x, y;
    } cases[] = {
        {kAlignLeft, kLayoutTop, 3, 3},
        {kAlignRight, kLayoutTop, 100 - 3 - 40, 3},
        {kAlignCenter, kLayoutCenter, 30, 9},
        {kAlignLeft, kLayoutBottom, 3, 30 - 3 - 12},
    };
    for (const Case& c : cases) {
        const Placed p = PlaceLabel("Go", size, 100, 30, 3, c.alignment, c.layout);
        EXPECT_EQ(p.x, c.x) << int(c.alignment);
        EXPECT_EQ(p.y, c.y) << int(c.layout);
    }
}

TEST(LayoutText, WrapsAlignsAndStopsBelowTheMargin) {
    TextBox box;
    box.clientWidth = 100 + 2 * 4;
    box.clientHeight = 60;
    box.border = 4;
    box.alignment = kAlignRight;
    box.rowPitch = 20; // rows 16 apart
    const std::vector<Placed> out =
        LayoutText({"the quick brown fox jumps", "", "over", "never shown"}, box, Cells);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].text, "the quick ");
    EXPECT_EQ(out[0].y, 4);
    EXPECT_EQ(out[0].x, 108 - 4 - 70);
    EXPECT_EQ(out[1].text, "brown fox ");
    EXPECT_EQ(out[1].y, 20);
    EXPECT_EQ(out[2].text, "jumps");
    EXPECT_EQ(out[2].y, 36);
    EXPECT_EQ(out[3].text, " "); // the empty line
    EXPECT_EQ(out[3].y, 52);
    // "over" would start at 68, below 60 - 4.

    // A pitch of -100 draws every row at the top.
    box.rowPitch = -100;
    for (const Placed& p : LayoutText({"a", "b", "c"}, box, Cells))
        EXPECT_EQ(p.y, 4) << p.text;
}

TEST(ScrollText, TheImageHoldsBandHeadLinesAndTail) {
    ScrollBox box;
    box.width = 140;
    box.height = 100;
    box.rowPitch = 0;
    box.fadeHeight = 10;
    box.headSpace = 20;
    box.tailSpace = 60;
    const ScrollImage img = LayoutScrollText({"one", "two", "three"}, box, Cells, 1 << 20);
    // 10 band + 20 head + 3 x 13 + 60 tail.
    EXPECT_EQ(img.height, 10 + 20 + 39 + 60);
    ASSERT_EQ(img.pieces.size(), 3u);
    EXPECT_EQ(img.pieces[0].y, 30);
    EXPECT_EQ(img.pieces[2].y, 56);
    EXPECT_EQ(img.pieces[2].x, (140 - 35) / 2);

    // A short text is padded to the view; head and tail are clamped to 150.
    box.tailSpace = 0;
    box.headSpace = 0;
    EXPECT_EQ(LayoutScrollText({"x"}, box, Cells, 1 << 20).height, 100);
    box.headSpace = 200;
    EXPECT_EQ(LayoutScrollText({"x"}, box, Cells, 1 << 20).pieces[0].y, 10 + 150);

    // A huge text is cut at the cap and keeps only the pieces that fit.
    box.headSpace = 0;
    const std::vector<std::string> many(100000, "line");
    const ScrollImage capped = LayoutScrollText(many, box, Cells, 1000);
    EXPECT_EQ(capped.height, 1000);
    ASSERT_FALSE(capped.pieces.empty());
    EXPECT_LE(capped.pieces.back().y + 13, 1000);
    EXPECT_LT(capped.pieces.size(), 100u);
}

TEST(ScrollText, FadeBandIsClampedAndRowsBlendTowardTheBackground) {
    EXPECT_EQ(FadeBand(true, 10, 100), 10);
    EXPECT_EQ(FadeBand(true, 80, 100), 50);
    EXPECT_EQ(FadeBand(true, -5, 100), 0);
    EXPECT_EQ(FadeBand(true, 1, 100), 0);
    EXPECT_EQ(FadeBand(false, 10, 100), 0);
    // The outer row takes the background, the inner edge keeps its colour.
    EXPECT_EQ(BandFactor(0, 10), 0);
    EXPECT_EQ(BandFactor(9, 10), 255);
    EXPECT_EQ(BandFactor(3, 10), 85);
    EXPECT_EQ(BlendTowards(200, 40, 0), 40);
    EXPECT_EQ(BlendTowards(200, 40, 255), 40 + (255 * 160 >> 8));
    // Darker than the background: the shift keeps the sign.
    EXPECT_EQ(BlendTowards(0, 255, 128), 255 + ((128 * -255) >> 8));
    EXPECT_EQ(BlendTowards(0, 255, 128), 127);
}

// The ticks of a scrolling text: what each does to the offset and passes.
std::string Scroll(ScrollMotion& m, int ticks) {
    std::string s;
    for (int i = 0; i < ticks; ++i) {
        switch (m.OnTick()) {
        case ScrollMotion::Tick::Pause:
            s += "P";
            m.AfterPause();
            break;
        case ScrollMotion::Tick::Completed:
            s += "C";
            break;
        case ScrollMotion::Tick::Still:
            s += "-";
            break;
        case ScrollMotion::Tick::Moved:
            s += std::to_string(m.Offset());
            break;
        }
        s += " ";
    }
    return s;
}

TEST(ScrollMotion, PausesAtEveryPassWrapsAndStopsAtTheLimit) {
    ScrollMotion one(10, 4, 1, 2000);
    // Pause (offset moves to 4), 8, then 12 reaches 10: back to 0, and the
    // pass that starts there is the limit.
    EXPECT_EQ(Scroll(one, 4), "P 8 0 C ");

    ScrollMotion endless(10, 4, 0, 0);
    EXPECT_EQ(Scroll(endless, 5), "4 8 0 4 8 ");
    EXPECT_EQ(endless.Passes(), 1);

    // A step of 0 stands still and every tick starts a pass.
    ScrollMotion still(10, 0, 3, 500);
    EXPECT_EQ(Scroll(still, 4), "P P P C ");
    ScrollMotion stillNoPause(10, 0, 2, 0);
    EXPECT_EQ(Scroll(stillNoPause, 3), "- - C ");
}

TEST(ScrollMotion, ANegativeStepWrapsToTheEndAndCountsItsPasses) {
    ScrollMotion up(10, -4, 0, 0);
    EXPECT_EQ(Scroll(up, 6), "6 2 0 6 2 0 ");
    EXPECT_EQ(up.Passes(), 1);
    ScrollMotion upPaused(10, -4, 2, 100);
    EXPECT_EQ(Scroll(upPaused, 5), "P 2 0 P 2 ");
    EXPECT_FALSE(upPaused.SetOffset(2));
    EXPECT_TRUE(upPaused.SetOffset(-13));
    EXPECT_EQ(upPaused.Offset(), 7);
}

// The opacities a fade passes through, tick by tick; "*" where the
// deferred change is due.
std::string Ticks(FadeLevel& f, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (f.Tick())
            s += "* ";
        else
            s += std::to_string(f.Current()) + " ";
    }
    return s;
}

TEST(FadeLevel, StepsTowardTheRequestedOpacity) {
    FadeLevel f;
    f.Reset(100);
    f.SetSteps(30, 30);
    f.FadeTo(0);
    EXPECT_EQ(Ticks(f, 5), "70 40 10 0 0 ");
    f.FadeTo(150); // clamped
    EXPECT_EQ(f.Requested(), 100);
    f.SetSteps(0, -3); // below 1 counts as 1
    EXPECT_EQ(Ticks(f, 2), "1 2 ");
    f.SetFade(false);
    f.FadeTo(40);
    EXPECT_EQ(f.Current(), 40);
}

TEST(FadeLevel, ADeferredChangeIsNeverLost) {
    // The usual round: out, the change, back in.
    FadeLevel f;
    f.Reset(100);
    f.SetSteps(50, 50);
    f.BeginFadeOut();
    EXPECT_EQ(Ticks(f, 5), "50 0 * 50 100 ");
    EXPECT_FALSE(f.ChangePending());

    // Resting at 0: the fade-out is already there, and the change still
    // comes due.
    f.Reset(0);
    f.BeginFadeOut();
    EXPECT_EQ(Ticks(f, 2), "* 0 ");

    // The pointer asks for other values meanwhile: the change comes first,
    // then the latest request.
    f.Reset(100);
    f.BeginFadeOut();
    EXPECT_EQ(Ticks(f, 1), "50 ");
    f.FadeTo(100);
    f.FadeTo(0);
    f.FadeTo(70);
    EXPECT_EQ(Ticks(f, 4), "0 * 50 70 ");
}

TEST(HotTrack, CrossFadesByTheDelayAndNeverStalls) {
    HotTrack h;
    h.SetFade(true, 600); // 55 * 255 / 600 = 23
    EXPECT_EQ(h.Step(), 23);
    h.Enter();
    int ticks = 0;
    while (h.Fading() && ticks < 100) {
        h.Tick();
        ++ticks;
    }
    EXPECT_EQ(h.Level(), 255);
    EXPECT_EQ(ticks, 12); // 11 steps of 23 reach 253, the 12th tops out
    h.Leave();
    h.Tick();
    EXPECT_EQ(h.Level(), 232);
    h.Disable();
    EXPECT_EQ(h.Level(), 0);
    EXPECT_FALSE(h.Fading());

    // A delay too long for a step still moves by 1; no delay jumps at once.
    h.SetFade(true, 1'000'000);
    EXPECT_EQ(h.Step(), 1);
    h.SetFade(true, 0);
    EXPECT_EQ(h.Step(), 14025);
    h.SetFade(false, 600);
    h.Enter();
    EXPECT_EQ(h.Level(), 255);
    h.Leave();
    EXPECT_EQ(h.Level(), 0);
}

} // namespace
} // namespace orv::fx
