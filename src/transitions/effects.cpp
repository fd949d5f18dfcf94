#include "transitions/effects.h"

#include "base/random.h"
#include "gfx/raster.h"
#include "transitions/effect_draw.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

// The fade mixes four pixels at a time with SSE2. Builds for SSE2
// processors always do; the 32-bit GCC build, which also runs on older
// processors, compiles that path for SSE2 alone and takes it when the
// processor has it.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define ORV_TRANSITIONS_SSE2 1
#define ORV_SSE2_FUNCTION
#elif defined(__GNUC__) && defined(__i386__)
#include <emmintrin.h>
#define ORV_TRANSITIONS_SSE2 1
#define ORV_SSE2_FUNCTION __attribute__((target("sse2")))
#define ORV_SSE2_AT_RUN_TIME 1
#endif
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h> // _mm_prefetch
#endif

namespace orv::transitions {
namespace {

// The display names, in effect-number order, letter for letter as users
// know them (misspellings included). 33 and 34 repeat the names of 18 and
// 25 although they draw differently.
constexpr std::array<const char*, kEffectCount> kNames = {
    "Expand from right",                                       // 1
    "Expand from left",                                        // 2
    "Slide in from right",                                     // 3
    "Slide in from left",                                      // 4
    "Reveal from left",                                        // 5
    "Reveal from right",                                       // 6
    "Expand in from right",                                    // 7
    "Expand in from left",                                     // 8
    "Expand in to middle",                                     // 9
    "Expand out from middle",                                  // 10
    "Reveal out from middle",                                  // 11
    "Reveal in from sides",                                    // 12
    "Expand in from sides",                                    // 13
    "Unroll from left",                                        // 14
    "Unroll from right",                                       // 15
    "Build up from right",                                     // 16
    "Build up from left",                                      // 17
    "Expand from bottom",                                      // 18
    "Expand from top",                                         // 19
    "Slide in from bottom",                                    // 20
    "Slide in from top",                                       // 21
    "Reveal from top",                                         // 22
    "Reveal from bottom",                                      // 23
    "Expand in from bottom",                                   // 24
    "Expand in from top",                                      // 25
    "Expand in to middle (horiz)",                             // 26
    "Expand out from middle (horiz)",                          // 27
    "Reveal from middle (horiz)",                              // 28
    "Slide in from top / bottom",                              // 29
    "Expand in from top / bottom",                             // 30
    "Unroll from top",                                         // 31
    "Unroll from bottom",                                      // 32
    "Expand from bottom",                                      // 33
    "Expand in from top",                                      // 34
    "Expand from bottom right",                                // 35
    "Expand from top right",                                   // 36
    "Expand from top left",                                    // 37
    "Expand from bottom left",                                 // 38
    "Slide in from bottom right",                              // 39
    "Slide in from top right",                                 // 40
    "Slide in from top left",                                  // 41
    "Slide in from bottom left",                               // 42
    "Reveal from top left",                                    // 43
    "Reveal from bottom left",                                 // 44
    "Reveal from bottom right",                                // 45
    "Reveal from top right",                                   // 46
    "Appear and Contract to top left",                         // 47
    "Appear and Contract to bottom left",                      // 48
    "Appear and Contract to bottom right",                     // 49
    "Appear and Contract to top right",                        // 50
    "Appear and Contract to middle",                           // 51
    "Expand out from centre",                                  // 52
    "Reveal out from centre",                                  // 53
    "Reveal in to centre",                                     // 54
    "Quarters Reveal in to middle",                            // 55
    "Quarters Expand to middle",                               // 56
    "Quarters Slide in to middle",                             // 57
    "Curved Reveal from left",                                 // 58
    "Curved Reveal from right",                                // 59
    "Bars in from right",                                      // 60
    "Bars in from left",                                       // 61
    "Bars left then right",                                    // 62
    "Bars right then left",                                    // 63
    "Bars from both sides",                                    // 64
    "Uneven shred from right",                                 // 65
    "Uneven shred from left",                                  // 66
    "Uneven shred out from middle (horiz)",                    // 67
    "Uneven shred in to middle (horiz)",                       // 68
    "Curved Reveal from top",                                  // 69
    "Curved Reveal from bottom",                               // 70
    "Bars from bottom",                                        // 71
    "Bars from top",                                           // 72
    "Bars top then bottom",                                    // 73
    "Bars bottom then top",                                    // 74
    "Bars from top and bottom",                                // 75
    "Unven shred from bottom",                                 // 76
    "Uneven shred from top",                                   // 77
    "Uneven shred from horizon",                               // 78
    "Uneven shred in to horizon",                              // 79
    "Curved reveal from top left",                             // 80
    "Curved reveal from top right",                            // 81
    "Curved reveal from bottom left",                          // 82
    "Curved reveal from bottom right",                         // 83
    "Circular reveal from centre",                             // 84
    "Circular reveal to centre",                               // 85
    "Criss Cross reveal from bottom right",                    // 86
    "Criss Cross reveal from top right",                       // 87
    "Criss Cross reveal from bottom left",                     // 88
    "Criss Cross reveal from top left",                        // 89
    "Criss Cross reveal bounce from top left",                 // 90
    "Criss Cross reveal bounce from bottom left",              // 91
    "Criss Cross reveal bounce from top right",                // 92
    "Criss Cross reveal bounce from bottom right",             // 93
    "Criss Cross reveal from right top and bottom",            // 94
    "Criss Cross reveal from left top and bottom",             // 95
    "Criss Cross reveal from left right and bottom",           // 96
    "Criss Cross reveal from left right and top",              // 97
    "Criss Cross reveal from top left right and bottom",       // 98
    "Criss Cross reveal from bottom left top right",           // 99
    "Uneven shred from bottom and right",                      // 100
    "Uneven shred from top and right",                         // 101
    "Uneven shred from bottom and left",                       // 102
    "Uneven shred from top and left",                          // 103
    "Uneven shred from horiz and right",                       // 104
    "Uneven shred from horiz and left",                        // 105
    "Uneven shred from bottom and vert middle",                // 106
    "Uneven shred from top and vert middle",                   // 107
    "Uneven shred from centre",                                // 108
    "Uneven shred to centre",                                  // 109
    "Reveal diagonal from top left",                           // 110
    "Reveal diagonal from top right",                          // 111
    "Reveal diagonal from bottom left",                        // 112
    "Reveal diagonal from bottom right",                       // 113
    "Diagonal sweep from top left bottom right anticlockwise", // 114
    "Diagonal sweep from top left bottom right clockwise",     // 115
    "Starburst clockwise from center",                         // 116
    "Triangular shred to top left",                            // 117
    "Fade",                                                    // 118
    "Pivot from top left",                                     // 119
    "Pivot from bottom left",                                  // 120
    "Pivot from top right",                                    // 121
    "Pivot from bottom right",                                 // 122
    "Speckle appear from right",                               // 123
    "Speckle appear from left",                                // 124
    "Speckle appear from bottom",                              // 125
    "Speckle appear from top",                                 // 126
    "Random squares appear",                                   // 127
    "Push right",                                              // 128
    "Push left",                                               // 129
    "Push and squeeze right",                                  // 130
    "Push and squeeze left",                                   // 131
    "Push down",                                               // 132
    "Push up",                                                 // 133
    "Push and sqeeze down",                                    // 134
    "Push and sqeeze up",                                      // 135
    "Blind vertically",                                        // 136
    "Blind horizontally",                                      // 137
    "Uneven blind from left",                                  // 138
    "Uneven blind from right",                                 // 139
    "Uneven blind from top",                                   // 140
    "Uneven blind from bottom",                                // 141
    "Rectangular shred",                                       // 142
    "Sweep clockwise",                                         // 143
    "Sweep anticlockwise",                                     // 144
    "Rectangles apear from left and disapear to right",        // 145
    "Rectangles apear from right and disapear to left",        // 146
    "Rectangles apear from up and disapear to bottom",         // 147
    "Rectangles apear from bottom and disapear to up",         // 148
    "Rotational rectangle",                                    // 149
    "Rotational star",                                         // 150
};

using gfx::Image;
using gfx::Rect;

// What every effect derives first: the extents X and Y, proportional to the
// progress and taken from the longer side, and the grain K.
struct Frame {
    Image& screen;
    const Image& picture;
    EffectWorkspace& workspace;
    int W, H, X, Y, K, P;

    Rect Whole() const { return Rect{0, 0, W, H}; }
    Rect Cols(int a, int b) const { return Rect{a, 0, b, H}; }
    Rect Rows(int a, int b) const { return Rect{0, a, W, b}; }
    void Copy(const Rect& dst, const Rect& src) const { CopyScaled(screen, dst, picture, src); }
    void CopyWhole(const Rect& dst) const { CopyScaled(screen, dst, picture, Whole()); }
    void InPlace(const Rect& r) const { CopyInPlace(screen, picture, r); }
    Mask& SecondMask() const { return workspace.ClearedSecondMask(W, H); }
    void Clip(Mask& m) const { m.Apply(screen, picture); }
};

// Integer division that also survives a zero divisor (the grain K is 0 on
// tiny pictures with a small step): dividing by 0 then gives `fallback`.
int DivOr(int a, int b, int fallback) {
    return b == 0 ? fallback : a / b;
}

// The grid size of the grids and random squares: half the grain, at least 1.
int GridStep(int k) {
    const int g = k > 1 ? k / 2 : k;
    return std::max(g, 1);
}

int RoundEven(double v) {
    return gfx::SaturateToInt(static_cast<int64_t>(std::nearbyint(v)));
}

// ---- Roll: the picture unrolls with a mirrored roll at its edge.

void RollFromStart(const Frame& f, bool horizontal) {
    const int len = horizontal ? f.W : f.H;
    const int x = horizontal ? f.X : f.Y;
    int r;
    if (x < len / 5)
        r = x / 2;
    else if (len < x + len / 5)
        r = (len - x) / 2;
    else
        r = len / 10;
    // The strip beyond the roll, mirrored onto the roll.
    const int s0 = std::min(x + r, len), s1 = std::min(x + 2 * r, len);
    if (horizontal) {
        f.Copy(f.Cols(x + r + 1, x - 1), f.Cols(s0, s1));
        f.InPlace(f.Cols(0, x));
    } else {
        f.Copy(f.Rows(x + r + 1, x - 1), f.Rows(s0, s1));
        f.InPlace(f.Rows(0, x));
    }
}

void RollFromEnd(const Frame& f, bool horizontal) {
    const int len = horizontal ? f.W : f.H;
    const int x = horizontal ? f.X : f.Y;
    const int edge = len - x; // where the revealed part begins
    int l;
    if (x < len / 5)
        l = edge - x / 2;
    else if (edge < len / 5)
        l = edge - edge / 2;
    else
        l = edge - len / 10;
    const int s0 = std::max(2 * l - edge, 0), s1 = std::max(l, 0);
    if (horizontal) {
        f.Copy(f.Cols(edge + 1, l - 1), f.Cols(s0, s1));
        f.InPlace(f.Cols(edge, len));
    } else {
        f.Copy(f.Rows(edge + 1, l - 1), f.Rows(s0, s1));
        f.InPlace(f.Rows(edge, len));
    }
}

// ---- Bars: bands 5 pixels thick, in two interleaved sets.

enum class Bars { FromEnd, FromStart, StartThenEnd, EndThenStart, BothSides };

// Horizontal bars are bands of rows over a span of columns; vertical bars
// bands of columns over a span of rows. "End" is the right (or bottom)
// edge, "start" the left (or top) one.
//
// Where the two sets of bars reach along their length (len, the width for
// horizontal bars): the first set covers [firstA, firstB), the second
// [secondA, secondB).
struct BarReach {
    int firstA = 0, firstB = 0, secondA = 0, secondB = 0;
};

BarReach ReachOf(int len, Bars kind, int e, int gap) {
    BarReach r;
    if (e <= len) {
        if (len < e + gap)
            e = len;
        switch (kind) {
        case Bars::FromEnd:
        case Bars::EndThenStart:
            r.firstA = len - e, r.firstB = len;
            break;
        case Bars::FromStart:
        case Bars::StartThenEnd:
            r.firstA = 0, r.firstB = e;
            break;
        case Bars::BothSides:
            r.firstA = len - e, r.firstB = len;
            r.secondA = 0, r.secondB = e;
            break;
        }
    } else {
        r.firstA = 0, r.firstB = len;
        switch (kind) {
        case Bars::FromEnd:
        case Bars::StartThenEnd:
            r.secondA = 2 * len - e, r.secondB = len;
            break;
        case Bars::FromStart:
        case Bars::EndThenStart:
            r.secondA = 0, r.secondB = e - len;
            break;
        case Bars::BothSides:
            r.secondA = 0, r.secondB = len;
            break;
        }
    }
    return r;
}

// Horizontal bars: bands of 5 rows over a stretch of columns, the two sets
// alternating down the frame.
void AddRowBars(Mask& m, const Frame& f, Bars kind, int e, int gap) {
    const BarReach r = ReachOf(f.W, kind, e, gap);
    for (int i = 0; i < f.H + 5; i += 10) {
        m.AddRect(Rect{r.firstA, i, r.firstB, i + 5});
        m.AddRect(Rect{r.secondA, i + 5, r.secondB, i + 10});
    }
}

// ---- Criss-cross: horizontal and vertical bars at once, drawn row by row.
//
// Bars are 5 pixels thick and alternate between the two sets, so a pixel
// belongs to the first set of horizontal bars when y % 10 < 5 and to the
// first set of vertical bars when x % 10 < 5. A row therefore takes the new
// picture over one stretch of columns (its horizontal bar) and over every
// other 5-pixel column (the vertical bars that reach it), which is copied
// directly instead of through a mask of 200 short runs per row.

// Which sets of vertical bars cover a column: bit 0 the columns with
// x % 10 < 5, bit 1 the others.
constexpr unsigned kFirstBars = 1, kSecondBars = 2, kAllBars = 3;

struct Bars2D {
    BarReach h; // along the columns, per set of rows
    BarReach v; // along the rows, per set of columns

    // The stretch of columns the row's horizontal bar covers.
    std::pair<int, int> Stretch(int y) const {
        return y % 10 < 5 ? std::pair{h.firstA, h.firstB} : std::pair{h.secondA, h.secondB};
    }
    // The sets of vertical bars that reach the row.
    unsigned Sets(int y) const {
        return (y >= v.firstA && y < v.firstB ? kFirstBars : 0u) |
               (y >= v.secondA && y < v.secondB ? kSecondBars : 0u);
    }
};

Bars2D BarsOf(const Frame& f, Bars h, int eh, Bars v, int ev, int gap) {
    return Bars2D{ReachOf(f.W, h, eh, gap), ReachOf(f.H, v, ev, gap)};
}

// Copies the new picture into row y over the columns of [x0, x1) that
// belong to the given sets of vertical bars.
void CopyBarColumns(const Frame& f, int y, int x0, int x1, unsigned sets) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, f.W);
    if (x0 >= x1 || sets == 0)
        return;
    uint32_t* out = f.screen.Row(y);
    const uint32_t* in = f.picture.Row(y);
    if (sets == kAllBars) {
        std::memcpy(out + x0, in + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        return;
    }
    // Bars of the set start at 0 or 5 and every 10 columns after.
    const int phase = sets == kFirstBars ? 0 : 5;
    int start = (x0 - phase) / 10 * 10 + phase; // x0 - phase >= -5: truncation is floor here
    if (start > x0)
        start -= 10;
    for (int a = start; a < x1; a += 10) {
        const int from = std::max(a, x0), to = std::min(a + 5, x1);
        if (to - from == 5) {
            for (int i = 0; i < 5; ++i)
                out[from + i] = in[from + i];
        } else {
            for (int x = from; x < to; ++x)
                out[x] = in[x];
        }
    }
}

void CrissCross(const Frame& f, const Bars2D& bars) {
    for (int y = 0; y < f.H; ++y) {
        const unsigned sets = bars.Sets(y);
        CopyBarColumns(f, y, 0, f.W, sets);
        if (sets != kAllBars) {
            const auto [a, b] = bars.Stretch(y);
            CopyBarColumns(f, y, a, b, kAllBars);
        }
    }
}

// What two criss-crosses cover together: per row, the common part of the
// two horizontal stretches, each stretch's columns that the other's
// vertical bars cover, and the columns both sets of vertical bars cover.
void CrissCrossBoth(const Frame& f, const Bars2D& p, const Bars2D& q) {
    for (int y = 0; y < f.H; ++y) {
        const auto [pa, pb] = p.Stretch(y);
        const auto [qa, qb] = q.Stretch(y);
        const unsigned ps = p.Sets(y), qs = q.Sets(y);
        CopyBarColumns(f, y, 0, f.W, ps & qs);
        CopyBarColumns(f, y, std::max(pa, qa), std::min(pb, qb), kAllBars);
        CopyBarColumns(f, y, pa, pb, qs);
        CopyBarColumns(f, y, qa, qb, ps);
    }
}

// ---- Shreds: ragged bars whose edge jitters afresh in every frame.

enum class Shred { FromEnd, FromStart, OutFromMiddle, InToMiddle };

int Jitter(int c) {
    const auto a = static_cast<int>(Random::Next(static_cast<uint32_t>(c)));
    const auto b = static_cast<int>(Random::Next(static_cast<uint32_t>(c)));
    return a - b;
}

// One piece of a shred: band t (thick pixels from t across) covers
// [a, b) along the length.
struct ShredPiece {
    int t, a, b;
};

// The pieces of a shred in the order the generator is drawn from, which
// every frame has to keep: band by band, and in the middle kinds the piece
// nearer the start of the length second. Returns the bands' thickness.
int ShredPieces(const Frame& f, bool horizontal, Shred kind, std::vector<ShredPiece>& pieces) {
    const int len = horizontal ? f.W : f.H;
    const int across = horizontal ? f.H : f.W;
    const int x = horizontal ? f.X : f.Y;
    const int c = x < len ? len / 7 : 0;
    pieces.clear();
    for (int t = 0; t < across; t += 5) {
        switch (kind) {
        case Shred::FromEnd:
            pieces.push_back({t, len - x + Jitter(c), len});
            break;
        case Shred::FromStart:
            pieces.push_back({t, 0, x + Jitter(c)});
            break;
        case Shred::OutFromMiddle: {
            const int j1 = Jitter(c);
            pieces.push_back({t, (len - x + j1) / 2, len / 2});
            const int j2 = Jitter(c);
            pieces.push_back({t, len / 2, (len + x + j2) / 2});
            break;
        }
        case Shred::InToMiddle: {
            const int j1 = Jitter(c);
            pieces.push_back({t, len - (x + j1) / 2, len});
            const int j2 = Jitter(c);
            pieces.push_back({t, 0, (x + j2) / 2});
            break;
        }
        }
    }
    return 5 + across % 5;
}

void AddShred(Mask& m, const Frame& f, bool horizontal, Shred kind) {
    std::vector<ShredPiece> pieces;
    const int thick = ShredPieces(f, horizontal, kind, pieces);
    for (const ShredPiece& p : pieces)
        m.AddRect(horizontal ? Rect{p.a, p.t, p.b, p.t + thick} : Rect{p.t, p.a, p.t + thick, p.b});
}

// A shred of columns (and, when given, one of rows) drawn row by row. The
// column pieces are swept down the frame: a column band is copied in the
// rows its piece covers, and the runs of a row are worked out again only in
// rows where some piece starts or ends, which are few outside the ragged
// edge. Row pieces add their stretch to the rows of their band.
void DrawShreds(const Frame& f, Shred columns, const Shred* rows) {
    std::vector<ShredPiece> colPieces, rowPieces;
    const int colThick = ShredPieces(f, false, columns, colPieces);
    const int rowThick = rows ? ShredPieces(f, true, *rows, rowPieces) : 0;

    // Each column band's coverage count, changed at the rows where its
    // pieces start and end.
    const size_t bands = static_cast<size_t>((f.W + 4) / 5);
    std::vector<int> count(bands, 0);
    struct Event {
        int y, band, delta;
    };
    std::vector<Event> events;
    for (const ShredPiece& p : colPieces) {
        const int a = std::max(p.a, 0), b = std::min(p.b, f.H);
        if (a >= b)
            continue;
        events.push_back({a, p.t / 5, 1});
        events.push_back({b, p.t / 5, -1});
    }
    std::sort(events.begin(), events.end(),
              [](const Event& l, const Event& r) { return l.y < r.y; });

    struct Span {
        int x0, x1;
    };
    std::vector<Span> runs;
    size_t next = 0;
    for (int y = 0; y < f.H; ++y) {
        bool changed = false;
        for (; next < events.size() && events[next].y == y; ++next) {
            count[static_cast<size_t>(events[next].band)] += events[next].delta;
            changed = true;
        }
        if (changed) {
            runs.clear();
            for (size_t i = 0; i < bands; ++i) {
                if (count[i] <= 0)
                    continue;
                const int x0 = static_cast<int>(i) * 5;
                const int x1 = std::min(x0 + colThick, f.W);
                if (!runs.empty() && x0 <= runs.back().x1)
                    runs.back().x1 = std::max(runs.back().x1, x1);
                else
                    runs.push_back({x0, x1});
            }
        }
        uint32_t* out = f.screen.Row(y);
        const uint32_t* in = f.picture.Row(y);
        auto copy = [&](int x0, int x1) {
            x0 = std::max(x0, 0);
            x1 = std::min(x1, f.W);
            if (x0 < x1)
                std::memcpy(out + x0, in + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        };
        for (const Span& r : runs)
            copy(r.x0, r.x1);
        if (rows) {
            // The row bands start every 5 rows and may overlap their
            // neighbour: the pieces of the bands that reach this row.
            const int perBand = *rows == Shred::OutFromMiddle || *rows == Shred::InToMiddle ? 2 : 1;
            for (int t = y / 5 * 5; t >= 0 && t + rowThick > y; t -= 5) {
                const size_t first = static_cast<size_t>(t / 5 * perBand);
                for (int k = 0; k < perBand && first + static_cast<size_t>(k) < rowPieces.size();
                     ++k)
                    copy(rowPieces[first + static_cast<size_t>(k)].a,
                         rowPieces[first + static_cast<size_t>(k)].b);
            }
        }
    }
}

// ---- Speckles: a solid strip with scattered squares ahead of its edge.

void AddSpeckle(Mask& m, const Frame& f, bool horizontal, bool fromEnd) {
    const int len = horizontal ? f.W : f.H;
    const int across = horizontal ? f.H : f.W;
    const int x = horizontal ? f.X : f.Y;
    const int e = x < len ? len / 10 : 0;
    const int sq = std::max(2, e / 20);
    const int n = e / sq;
    const int dense = ((3 * e) / sq) / 4;
    auto span = [&](int t, int a, int b) {
        if (horizontal)
            m.AddRect(Rect{a, t, b, t + sq});
        else
            m.AddRect(Rect{t, a, t + sq, b});
    };
    // The solid strip of every band at once: the bands step by half their
    // thickness from 0, so together they cover the picture across.
    const int a = fromEnd ? len - x : 0, b = fromEnd ? len : x;
    m.AddRect(horizontal ? Rect{a, 0, b, across} : Rect{0, a, across, b});
    for (int t = 0; t < across; t += sq / 2) {
        for (int i = n; i >= 1; --i) {
            const uint32_t draw = Random::Next(static_cast<uint32_t>(i));
            const bool shown = i <= dense ? draw <= 1 : draw == 0;
            if (!shown)
                continue;
            if (fromEnd)
                span(t, len - x - i * sq, len - x - i * sq + sq);
            else
                span(t, x + (i - 1) * sq, x + i * sq);
        }
    }
}

// ---- Blinds and growing bands: whole columns and whole rows.

struct Stretch {
    int a, b; // [a, b)
};

// Strips of thickness s, one at the start of each period along a side of
// length len. Periods begin at the near edge (or end at the far one,
// fromFar) and go on until the strip has passed the opposite edge.
void AddBlinds(std::vector<Stretch>& out, int len, bool fromFar, int period, int s) {
    if (period <= 0 || s <= 0)
        return;
    if (fromFar) {
        for (int end = len; end > 0; end -= period)
            out.push_back({end - s, end});
    } else {
        for (int start = 0; start < len; start += period)
            out.push_back({start, start + s});
    }
}

// A period that counts in whole pixels: a grain coarser than the picture
// gives a period of 0, which then covers the whole side (a plain wipe).
int BlindPeriod(int len, int k) {
    const int period = DivOr(len, k, len);
    return period > 0 ? period : len;
}

// Bands centred in each period that grow with the progress.
void AddGrowingBands(std::vector<Stretch>& out, int len, int progress, int period) {
    if (period <= 0)
        return;
    const int half = progress * period / 200;
    for (int64_t c = period / 2; c - half < len; c += period)
        out.push_back({static_cast<int>(c - half), static_cast<int>(c + half)});
}

// Sorts stretches, clips them to [0, len) and joins those that overlap or
// touch.
void Join(std::vector<Stretch>& v, int len) {
    for (Stretch& st : v)
        st = {std::max(st.a, 0), std::min(st.b, len)};
    std::erase_if(v, [](const Stretch& st) { return st.a >= st.b; });
    std::sort(v.begin(), v.end(), [](const Stretch& l, const Stretch& r) { return l.a < r.a; });
    size_t out = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i].a <= v[out].b)
            v[out].b = std::max(v[out].b, v[i].b);
        else
            v[++out] = v[i];
    }
    if (!v.empty())
        v.resize(out + 1);
}

// The new picture over whole columns and whole rows: each row is either
// covered from edge to edge or takes the same runs of columns, so no mask
// is built.
void Stripes(const Frame& f, std::vector<Stretch> columns, std::vector<Stretch> rows) {
    Join(columns, f.W);
    Join(rows, f.H);
    size_t next = 0;
    for (int y = 0; y < f.H; ++y) {
        while (next < rows.size() && rows[next].b <= y)
            ++next;
        const bool whole = next < rows.size() && rows[next].a <= y;
        uint32_t* out = f.screen.Row(y);
        const uint32_t* in = f.picture.Row(y);
        if (whole) {
            std::memcpy(out, in, static_cast<size_t>(f.W) * sizeof(uint32_t));
            continue;
        }
        for (const Stretch& c : columns)
            std::memcpy(out + c.a, in + c.a, static_cast<size_t>(c.b - c.a) * sizeof(uint32_t));
    }
}

// ---- Pixel effects.

#ifdef ORV_TRANSITIONS_SSE2
bool HasSse2() {
#ifdef ORV_SSE2_AT_RUN_TIME
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
#else
    return true;
#endif
}

// The fade of the first pixels of a row, four at a time in 16-bit lanes:
// the arithmetic of the plain loop, with the division as
// (v * 20972) >> 21 (its factor times 4). Returns how many pixels it mixed.
ORV_SSE2_FUNCTION int FadeRowSse2(uint32_t* out, const uint32_t* in, int w, uint32_t keep,
                                  uint32_t take) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i t = _mm_set1_epi16(static_cast<short>(take));
    const __m128i m = _mm_set1_epi16(20972);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i lo = _mm_srli_epi16(
            _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(o, zero), k),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(n, zero), t)),
                            m),
            5);
        const __m128i hi = _mm_srli_epi16(
            _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(o, zero), k),
                                          _mm_mullo_epi16(_mm_unpackhi_epi8(n, zero), t)),
                            m),
            5);
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(o, alpha), _mm_andnot_si128(alpha, mixed)));
    }
    return x;
}
#endif

void Fade(const Frame& f) {
    const uint32_t keep = static_cast<uint32_t>(100 - f.P);
    const uint32_t take = static_cast<uint32_t>(f.P);
    // v div 100 for every v up to 255 * 100, as a multiplication: 5243 / 2^19
    // exceeds 1/100 by less than 0.01 / 25500, too little to reach the next
    // whole number.
    auto mix = [=](uint32_t o, uint32_t n) { return ((keep * o + take * n) * 5243u) >> 19; };
#ifdef ORV_TRANSITIONS_SSE2
    const bool sse2 = HasSse2();
#endif
    for (int y = 0; y < f.H; ++y) {
        uint32_t* out = f.screen.Row(y);
        const uint32_t* in = f.picture.Row(y);
        int x = 0;
#ifdef ORV_TRANSITIONS_SSE2
        if (sse2)
            x = FadeRowSse2(out, in, f.W, keep, take);
#endif
        for (; x < f.W; ++x) {
            const uint32_t o = out[x], n = in[x];
            out[x] = (o & 0xFF000000u) | mix(o & 0xFF, n & 0xFF) |
                     mix((o >> 8) & 0xFF, (n >> 8) & 0xFF) << 8 |
                     mix((o >> 16) & 0xFF, (n >> 16) & 0xFF) << 16;
        }
    }
}

// The columns x in [0, n) for which start + x * step lies in [lo, hi),
// which is one run since the sum moves one way.
struct Run {
    int from = 0, to = 0;
};

// Smallest integer k with k * d >= a, for d > 0.
int64_t CeilDiv(int64_t a, int64_t d) {
    return a >= 0 ? (a + d - 1) / d : -((-a) / d);
}

Run RunWithin(int64_t start, int64_t step, int64_t lo, int64_t hi, int n) {
    int64_t from = 0, to = n;
    if (step == 0) {
        if (start < lo || start >= hi)
            to = 0;
    } else if (step > 0) {
        // start + k * step >= lo, and start + k * step < hi.
        from = std::max<int64_t>(from, CeilDiv(lo - start, step));
        to = std::min<int64_t>(to, CeilDiv(hi - start, step));
    } else {
        // start - k * |step| < hi, and start - k * |step| >= lo.
        from = std::max<int64_t>(from, CeilDiv(start - hi + 1, -step));
        to = std::min<int64_t>(to, (start - lo) / -step + 1);
        if (start < lo)
            to = 0;
    }
    if (to < from)
        to = from;
    return Run{static_cast<int>(std::min<int64_t>(from, n)),
               static_cast<int>(std::min<int64_t>(to, n))};
}

// Asks the processor to bring the line holding p into the cache, where
// the compiler offers a way to.
inline void Prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)p;
#endif
}

// The new picture swings into place about a corner just outside it. Rows
// are counted from the bottom of the picture, as the angle's sense needs.
void Pivot(const Frame& f, int style) {
    const double pi = std::numbers::pi;
    int px = -1, py = -1;
    double angle = 0;
    switch (style) {
    case 119:
        px = -1, py = -1, angle = (100 - f.P) * pi / 200;
        break;
    case 120:
        px = -1, py = f.H, angle = (f.P - 100) * pi / 200;
        break;
    case 121:
        px = f.W, py = -1, angle = (f.P - 100) * pi / 200;
        break;
    default:
        px = f.W, py = f.H, angle = (100 - f.P) * pi / 200;
        break;
    }
    const auto s = static_cast<int64_t>(std::trunc(std::sin(-angle) * 65536));
    const auto c = static_cast<int64_t>(std::trunc(std::cos(-angle) * 65536));
    const int w = f.W, h = f.H;
    const uint32_t* picture = f.picture.pixels.data();
    // Sums stay far from the 16-bit wrap of the source coordinates (and
    // within 32 bits) on any picture whose sides add up to less than this,
    // so each row's pixels with a source inside the picture form one run
    // that can be worked out beforehand. Larger pictures take the test per
    // pixel.
    const bool runs = w + h < 16000;
    if (runs) {
        // The frame is walked in tiles: the source of a tile is a rotated
        // tile of the picture, so its reads stay within a few cache-sized
        // pieces of the picture however steep the angle, where a whole row
        // of a steep angle reads a new line of the picture for every pixel.
        constexpr int kTile = 64;
        struct RowRun {
            int x0, x1;
            int64_t u, v; // the sums at column 0
        };
        RowRun band[kTile];
        for (int ty = 0; ty < h; ty += kTile) {
            const int rowsInBand = std::min(kTile, h - ty);
            for (int i = 0; i < rowsInBand; ++i) {
                const int64_t dy = (h - 1 - (ty + i)) + 1 - py;
                // dx = x + 1 - px: the one pixel added makes up for the
                // truncation of cos, which is just below 1 near the end.
                const int64_t u = (1 - px) * c - dy * s;
                const int64_t v = (1 - px) * s + dy * c;
                // Source column (u >> 16) + px lies in [0, w) exactly when
                // u lies in [-px, w - px) * 65536; likewise for the row.
                const Run cols = RunWithin(u, c, -int64_t{px} * 65536, int64_t{w - px} * 65536, w);
                const Run rows = RunWithin(v, s, -int64_t{py} * 65536, int64_t{h - py} * 65536, w);
                band[i] = RowRun{std::max(cols.from, rows.from), std::min(cols.to, rows.to), u, v};
            }
            const int64_t top = h - 1 - py; // the source row is top - (v >> 16)
            for (int tx = 0; tx < w; tx += kTile) {
                // The next tile's reads are scattered over lines of the
                // picture that no hardware prefetcher foresees: ask for
                // them now, a few pixels apart along each row, so they
                // arrive while this tile is drawn.
                for (int i = 0; i < rowsInBand; ++i) {
                    const int x0 = std::max(band[i].x0, tx + kTile);
                    const int x1 = std::min(band[i].x1, tx + 2 * kTile);
                    for (int x = x0; x < x1; x += 8) {
                        const int64_t u = band[i].u + x * c, v = band[i].v + x * s;
                        Prefetch(picture + (top - (v >> 16)) * w + (u >> 16) + px);
                    }
                }
                for (int i = 0; i < rowsInBand; ++i) {
                    const int x0 = std::max(band[i].x0, tx);
                    const int x1 = std::min(band[i].x1, tx + kTile);
                    if (x0 >= x1)
                        continue;
                    // Within a run every sum and index fits 32 bits. Few
                    // values live through the loop, for the 32-bit build's
                    // few registers.
                    auto u = static_cast<int32_t>(band[i].u + x0 * c);
                    auto v = static_cast<int32_t>(band[i].v + x0 * s);
                    const auto c32 = static_cast<int32_t>(c), s32 = static_cast<int32_t>(s);
                    const auto base = static_cast<int32_t>(top * w + px);
                    uint32_t* o = f.screen.Row(ty + i) + x0;
                    uint32_t* const end = o + (x1 - x0);
                    for (; o != end; ++o, u += c32, v += s32)
                        *o = picture[base - (v >> 16) * w + (u >> 16)];
                }
            }
        }
        return;
    }
    // Larger pictures test every pixel, with the sums' 16-bit wrap.
    for (int y = 0; y < h; ++y) {
        const int64_t dy = (h - 1 - y) + 1 - py;
        uint32_t* out = f.screen.Row(y);
        int64_t u = (1 - px) * c - dy * s;
        int64_t v = (1 - px) * s + dy * c;
        for (int x = 0; x < w; ++x, u += c, v += s) {
            const int sx = static_cast<int16_t>(u >> 16) + px;
            const int sy = static_cast<int16_t>(v >> 16) + py;
            if (static_cast<unsigned>(sx) < static_cast<unsigned>(w) &&
                static_cast<unsigned>(sy) < static_cast<unsigned>(h))
                out[x] = picture[static_cast<size_t>(h - 1 - sy) * static_cast<size_t>(w) +
                                 static_cast<size_t>(sx)];
        }
    }
}

// ---- Push: the old frame moves out while the new picture moves in.

void Push(const Frame& f, bool horizontal, bool towardEnd, bool squeeze) {
    const int len = horizontal ? f.W : f.H;
    const int x = horizontal ? f.X : f.Y;
    if (x > 0 && x < len) {
        // The old frame moves within the screen. Each destination line reads
        // a source line that is not yet overwritten: towards the end the
        // source never lies beyond its destination, so the lines are moved
        // from the far end back; towards the start the other way round. The
        // sampling is CopyScaled's, so the squeeze looks like any scaled copy.
        const int dstStart = towardEnd ? x : 0;
        const int dstLen = len - x;
        const int srcStart = squeeze || towardEnd ? 0 : x;
        const int srcLen = squeeze ? len : len - x;
        std::vector<int> map(static_cast<size_t>(dstLen));
        for (int i = 0; i < dstLen; ++i)
            map[static_cast<size_t>(i)] =
                srcStart + static_cast<int>((2 * int64_t{i} + 1) * srcLen / (2 * int64_t{dstLen}));
        auto source = [&](int i) { return map[static_cast<size_t>(i)]; };
        if (horizontal) {
            for (int y = 0; y < f.H; ++y) {
                uint32_t* row = f.screen.Row(y);
                if (!squeeze) {
                    std::memmove(row + dstStart, row + srcStart,
                                 static_cast<size_t>(dstLen) * sizeof(uint32_t));
                } else if (towardEnd) {
                    for (int i = dstLen - 1; i >= 0; --i)
                        row[dstStart + i] = row[source(i)];
                } else {
                    for (int i = 0; i < dstLen; ++i)
                        row[dstStart + i] = row[source(i)];
                }
            }
        } else {
            const size_t rowBytes = static_cast<size_t>(f.W) * sizeof(uint32_t);
            if (!squeeze) {
                std::memmove(f.screen.Row(dstStart), f.screen.Row(srcStart),
                             rowBytes * static_cast<size_t>(dstLen));
            } else if (towardEnd) {
                for (int i = dstLen - 1; i >= 0; --i)
                    if (source(i) != dstStart + i)
                        std::memcpy(f.screen.Row(dstStart + i), f.screen.Row(source(i)), rowBytes);
            } else {
                for (int i = 0; i < dstLen; ++i)
                    if (source(i) != dstStart + i)
                        std::memcpy(f.screen.Row(dstStart + i), f.screen.Row(source(i)), rowBytes);
            }
        }
    }
    auto area = [&](int a, int b) { return horizontal ? f.Cols(a, b) : f.Rows(a, b); };
    if (towardEnd)
        f.Copy(area(0, x), area(len - x, len));
    else
        f.Copy(area(len - x, len), area(0, x));
}

// ---- Grids.

void TriangleGrid(Mask& m, const Frame& f) {
    const int g = GridStep(f.K);
    const int xs = f.X / g, ys = f.Y / g, ws = f.W / g, hs = f.H / g;
    // Every triangle is the same shape moved by whole pixels: its runs are
    // worked out once, then laid down row by row, left to right, so the
    // rows' runs arrive in order.
    std::vector<Mask::RowRun> shape;
    Mask::PolygonRuns({{-xs, -ys}, {xs, -ys}, {-xs, ys}}, INT_MIN, INT_MAX, shape);
    if (shape.empty())
        return;
    const int top = shape.front().y, bottom = shape.back().y;
    std::vector<size_t> firstOfRow(static_cast<size_t>(bottom - top) + 2, shape.size());
    for (size_t i = shape.size(); i-- > 0;)
        firstOfRow[static_cast<size_t>(shape[i].y - top)] = i;
    for (size_t i = firstOfRow.size() - 1; i-- > 0;)
        firstOfRow[i] = std::min(firstOfRow[i], firstOfRow[i + 1]);
    for (int y = 0; y < f.H; ++y)
        for (int r = 0; r <= g; ++r) {
            const int dy = y - r * hs;
            if (dy < top || dy > bottom)
                continue;
            const size_t from = firstOfRow[static_cast<size_t>(dy - top)];
            const size_t to = firstOfRow[static_cast<size_t>(dy - top) + 1];
            for (int c = 0; c <= g; ++c)
                for (size_t i = from; i < to; ++i)
                    m.AddRun(y, c * ws + shape[i].x0, c * ws + shape[i].x1);
        }
}

void RectangleGrid(Mask& m, const Frame& f) {
    const int xs = DivOr(f.X, f.K, f.X), ys = DivOr(f.Y, f.K, f.Y);
    const int g = GridStep(f.K);
    const int ws = f.W / g, hs = f.H / g;
    for (int r = g; r >= 0; --r)
        for (int c = g; c >= 0; --c)
            m.AddRect(Rect{c * ws - xs, r * hs - ys, c * ws + xs, r * hs + ys});
}

void RandomSquares(Mask& m, const Frame& f) {
    // The same sequence in every frame, so a square once shown stays.
    Random::Seed(static_cast<uint32_t>(f.W) * static_cast<uint32_t>(f.H));
    const int g = GridStep(f.K);
    for (int x = 0; x < f.W; x += g)
        for (int y = 0; y < f.H; y += g)
            if (Random::Next(100) < static_cast<uint32_t>(f.P))
                m.AddRect(Rect{x - g, y - g, x + g, y + g});
}

// ---- Sweeps and rotating polygons.

void Sweep(Mask& m, const Frame& f, bool clockwise) {
    const Point mid{f.W / 2, f.H / 2};
    const double radius = std::ceil(std::sqrt(double(mid.x) * mid.x + double(mid.y) * mid.y));
    const double pi = std::numbers::pi;
    std::vector<Point> fan{mid};
    for (int k = 0; k < f.P; ++k) {
        const double a = -pi / 2 + k * (clockwise ? pi / 50 : -pi / 50);
        fan.push_back(
            {mid.x + RoundEven(radius * std::cos(a)), mid.y + RoundEven(radius * std::sin(a))});
    }
    m.AddPolygon(fan);
}

void RotatingPolygon(Mask& m, const Frame& f, bool star) {
    const Point mid{f.W / 2, f.H / 2};
    const int hx = f.X / 2, hy = f.Y / 2;
    std::vector<Point> offsets;
    if (star)
        offsets = {{-2 * f.X, 0}, {-hx, -hy}, {0, -2 * f.Y}, {hx, -hy},
                   {2 * f.X, 0},  {hx, hy},   {0, 2 * f.Y},  {-hx, hy}};
    else
        offsets = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    const double a = f.P * std::numbers::pi / 50;
    const double c = std::cos(a), s = std::sin(a);
    std::vector<Point> poly;
    for (const Point& d : offsets)
        poly.push_back({mid.x + RoundEven(c * d.x) - RoundEven(s * d.y),
                        mid.y + RoundEven(s * d.x) + RoundEven(c * d.y)});
    m.AddPolygon(poly);
}

// ---- The effects by number.

void Draw(int style, const Frame& f) {
    const int W = f.W, H = f.H, X = f.X, Y = f.Y, K = f.K, P = f.P;
    const Rect C{(W - X) / 2, (H - Y) / 2, (W + X) / 2, (H + Y) / 2};
    // The coverage mask, taken from the workspace when an effect first
    // adds to it: effects that draw directly never take one.
    Mask* mask = nullptr;
    auto m = [&]() -> Mask& {
        if (!mask)
            mask = &f.workspace.ClearedMask(W, H);
        return *mask;
    };
    auto tri = [&](Point a, Point b, Point c) { m().AddPolygon({a, b, c}); };
    switch (style) {
    // Copies along the width.
    case 1:
        f.CopyWhole(f.Cols(W - X, W));
        return;
    case 2:
        f.CopyWhole(f.Cols(0, X));
        return;
    case 3:
        f.CopyWhole(f.Cols(W - X, 2 * W - X));
        return;
    case 4:
        f.CopyWhole(f.Cols(X - W, X));
        return;
    case 5:
        f.InPlace(f.Cols(0, X));
        return;
    case 6:
        f.InPlace(f.Cols(W - X, W));
        return;
    case 7:
        f.Copy(f.Cols(0, 2 * W - X), f.Cols(0, X));
        return;
    case 8:
        f.Copy(f.Cols(X - W, W), f.Cols(W - X, W));
        return;
    case 9:
        f.Copy(f.Cols(X - W, 2 * W - X), f.Cols((W - X) / 2, (W + X) / 2));
        return;
    case 10:
        f.CopyWhole(f.Cols((W - X) / 2, (W + X) / 2));
        return;
    case 11:
        f.InPlace(f.Cols((W - X) / 2, (W + X) / 2));
        return;
    case 12:
        f.InPlace(f.Cols(0, X / 2 + 1));
        f.InPlace(f.Cols(W - X / 2 - 1, W));
        return;
    case 13:
        f.Copy(f.Cols(0, X / 2 + 1), f.Cols(0, W / 2 + 1));
        f.Copy(f.Cols(W - X / 2 - 1, W), f.Cols(W / 2, W));
        return;
    case 14:
        RollFromStart(f, true);
        return;
    case 15:
        RollFromEnd(f, true);
        return;
    case 16: {
        f.InPlace(f.Cols(0, X));
        const int strip = std::max(DivOr(W, K, W), 1);
        f.Copy(f.Cols(X, W), f.Cols(X, std::min(X + strip, W)));
        return;
    }
    case 17: {
        f.InPlace(f.Cols(W - X, W));
        const int strip = std::max(DivOr(W, K, W), 1);
        f.Copy(f.Cols(0, W - X), f.Cols(std::max(W - X - strip, 0), W - X));
        return;
    }
    // Copies along the height.
    case 18:
        f.CopyWhole(f.Rows(H - Y, H));
        return;
    case 19:
        f.CopyWhole(f.Rows(0, Y));
        return;
    case 20:
        f.CopyWhole(f.Rows(H - Y, 2 * H - Y));
        return;
    case 21:
        f.CopyWhole(f.Rows(Y - H, Y));
        return;
    case 22:
        f.InPlace(f.Rows(0, Y));
        return;
    case 23:
        f.InPlace(f.Rows(H - Y, H));
        return;
    case 24:
        f.Copy(f.Rows(0, 2 * H - Y), f.Rows(0, Y));
        return;
    case 25:
        f.Copy(f.Rows(Y - H, H), f.Rows(H - Y, H));
        return;
    case 26:
        f.Copy(f.Rows(Y - H, 2 * H - Y), f.Rows((H - Y) / 2, (H + Y) / 2));
        return;
    case 27:
        f.CopyWhole(f.Rows((H - Y) / 2, (H + Y) / 2));
        return;
    case 28:
        f.InPlace(f.Rows((H - Y) / 2, (H + Y) / 2));
        return;
    case 29:
        f.InPlace(f.Rows(0, Y / 2 + 1));
        f.InPlace(f.Rows(H - Y / 2 - 1, H));
        return;
    case 30:
        f.Copy(f.Rows(0, Y / 2 + 1), f.Rows(0, H / 2 + 1));
        f.Copy(f.Rows(H - Y / 2 - 1, H), f.Rows(H / 2, H));
        return;
    case 31:
        RollFromStart(f, false);
        return;
    case 32:
        RollFromEnd(f, false);
        return;
    case 33: {
        f.InPlace(f.Rows(0, Y));
        const int strip = std::max(DivOr(H, K, H), 1);
        f.Copy(f.Rows(Y, H), f.Rows(Y, std::min(Y + strip, H)));
        return;
    }
    case 34: {
        f.InPlace(f.Rows(H - Y, H));
        const int strip = std::max(DivOr(H, K, H), 1);
        f.Copy(f.Rows(0, H - Y), f.Rows(std::max(H - Y - strip, 0), H - Y));
        return;
    }
    // Copies from and to the corners and the centre.
    case 35:
        f.CopyWhole(Rect{W - X, H - Y, W, H});
        return;
    case 36:
        f.CopyWhole(Rect{W - X, 0, W, Y});
        return;
    case 37:
        f.CopyWhole(Rect{0, 0, X, Y});
        return;
    case 38:
        f.CopyWhole(Rect{0, H - Y, X, H});
        return;
    case 39:
        f.CopyWhole(Rect{W - X, H - Y, 2 * W - X, 2 * H - Y});
        return;
    case 40:
        f.CopyWhole(Rect{W - X, Y - H, 2 * W - X, Y});
        return;
    case 41:
        f.CopyWhole(Rect{X - W, Y - H, X, Y});
        return;
    case 42:
        f.CopyWhole(Rect{X - W, H - Y, X, 2 * H - Y});
        return;
    case 43:
        f.InPlace(Rect{0, 0, X, Y});
        return;
    case 44:
        f.InPlace(Rect{0, H - Y, X, H});
        return;
    case 45:
        f.InPlace(Rect{W - X, H - Y, W, H});
        return;
    case 46:
        f.InPlace(Rect{W - X, 0, W, Y});
        return;
    case 47:
        f.Copy(Rect{0, 0, 2 * W - X, 2 * H - Y}, Rect{0, 0, X, Y});
        return;
    case 48:
        f.Copy(Rect{0, Y - H, 2 * W - X, H}, Rect{0, H - Y, X, H});
        return;
    case 49:
        f.Copy(Rect{X - W, Y - H, W, H}, Rect{W - X, H - Y, W, H});
        return;
    case 50:
        f.Copy(Rect{X - W, 0, W, 2 * H - Y}, Rect{W - X, 0, W, Y});
        return;
    case 51:
        f.Copy(Rect{X - W, Y - H, 2 * W - X, 2 * H - Y}, C);
        return;
    case 52:
        f.CopyWhole(C);
        return;
    case 53:
        f.InPlace(C);
        return;
    case 54:
        f.InPlace(f.Rows(0, Y / 2));
        f.InPlace(f.Rows(H - Y / 2, H));
        f.InPlace(f.Cols(0, X / 2));
        f.InPlace(f.Cols(W - X / 2, W));
        return;
    case 55:
        f.InPlace(Rect{0, 0, X / 2 + 1, Y / 2 + 1});
        f.InPlace(Rect{0, H - Y / 2 - 1, X / 2 + 1, H});
        f.InPlace(Rect{W - X / 2 - 1, H - Y / 2 - 1, W, H});
        f.InPlace(Rect{W - X / 2 - 1, 0, W, Y / 2 + 1});
        return;
    case 56:
        f.Copy(Rect{0, 0, X / 2 + 1, Y / 2 + 1}, Rect{0, 0, W / 2 + 1, H / 2 + 1});
        f.Copy(Rect{0, H - Y / 2, X / 2 + 1, H}, Rect{0, H / 2 + 1, W / 2 + 1, H});
        f.Copy(Rect{W - X / 2, H - Y / 2, W, H}, Rect{W / 2 + 1, H / 2 + 1, W, H});
        f.Copy(Rect{W - X / 2, 0, W, Y / 2 + 1}, Rect{W / 2 + 1, 0, W, H / 2 + 1});
        return;
    case 57:
        f.Copy(Rect{(X - W) / 2, 0, X / 2 + 1, H / 2 + 1}, Rect{0, 0, W / 2 + 1, H / 2 + 1});
        f.Copy(Rect{W / 2 - 1, (Y - H) / 2, W, Y / 2 + 1}, Rect{W / 2 - 1, 0, W, H / 2 + 1});
        f.Copy(Rect{W - X / 2, H / 2 - 1, W + (W - X) / 2, H}, Rect{W / 2 + 1, H / 2 - 1, W, H});
        f.Copy(Rect{0, H - Y / 2, W / 2 + 1, H + (H - Y) / 2}, Rect{0, H / 2 + 1, W / 2 + 1, H});
        return;
    // Rounded rectangles.
    case 58:
        m().AddRoundRect(Rect{-2 * W, -5, 2 * X, H + 5}, 2 * W, 2 * W);
        break;
    case 59:
        m().AddRoundRect(Rect{W - 2 * X, -5, 3 * W, H + 5}, 2 * W, 2 * W);
        break;
    case 69:
        m().AddRoundRect(Rect{-5, -2 * H, W + 5, 2 * Y}, 2 * H, 2 * H);
        break;
    case 70:
        m().AddRoundRect(Rect{-5, H - 2 * Y, W + 5, 3 * H}, 2 * H, 2 * H);
        break;
    case 80:
        m().AddRoundRect(Rect{-2 * W, -2 * H, 2 * X, 2 * Y}, 2 * W, 2 * H);
        break;
    case 81:
        m().AddRoundRect(Rect{W - 2 * X, -2 * H, 3 * W, 2 * Y}, 2 * W, 2 * H);
        break;
    case 82:
        m().AddRoundRect(Rect{-2 * W, H - 2 * Y, 2 * X, 3 * H}, 2 * W, 2 * H);
        break;
    case 83:
        m().AddRoundRect(Rect{W - 2 * X, H - 2 * Y, 3 * W, 3 * H}, 2 * H, 2 * H);
        break;
    case 84:
        m().AddRoundRect(Rect{W / 2 - X, H / 2 - Y, W / 2 + X, H / 2 + Y}, 9 * X / 5, 9 * Y / 5);
        break;
    case 85: {
        m().AddRect(f.Whole());
        Mask& hole = f.SecondMask();
        hole.AddRoundRect(Rect{X - W / 2, Y - H / 2, 3 * W / 2 - X, 3 * H / 2 - Y}, 9 * (W - X) / 5,
                          9 * (H - Y) / 5);
        m().XorWith(hole);
        break;
    }
    // Bars.
    case 60:
        AddRowBars(m(), f, Bars::FromEnd, 2 * X, K);
        break;
    case 61:
        AddRowBars(m(), f, Bars::FromStart, 2 * X, K);
        break;
    case 62:
        AddRowBars(m(), f, Bars::StartThenEnd, 2 * X, K);
        break;
    case 63:
        AddRowBars(m(), f, Bars::EndThenStart, 2 * X, K);
        break;
    case 64:
        AddRowBars(m(), f, Bars::BothSides, X, 0);
        break;
    // Vertical bars: every other 5 columns in a row, drawn like the
    // criss-crosses with no horizontal bars.
    case 71:
        CrissCross(f, Bars2D{{}, ReachOf(H, Bars::FromEnd, 2 * Y, K)});
        return;
    case 72:
        CrissCross(f, Bars2D{{}, ReachOf(H, Bars::FromStart, 2 * Y, K)});
        return;
    case 73:
        CrissCross(f, Bars2D{{}, ReachOf(H, Bars::StartThenEnd, 2 * Y, K)});
        return;
    case 74:
        CrissCross(f, Bars2D{{}, ReachOf(H, Bars::EndThenStart, 2 * Y, K)});
        return;
    case 75:
        CrissCross(f, Bars2D{{}, ReachOf(H, Bars::BothSides, Y, 0)});
        return;
    // Criss-cross: horizontal and vertical bars together.
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
    case 92:
    case 93: {
        static constexpr Bars kH[] = {Bars::FromEnd,      Bars::FromEnd,      Bars::FromStart,
                                      Bars::FromStart,    Bars::StartThenEnd, Bars::StartThenEnd,
                                      Bars::EndThenStart, Bars::EndThenStart};
        static constexpr Bars kV[] = {Bars::FromEnd,      Bars::FromStart,    Bars::FromEnd,
                                      Bars::FromStart,    Bars::StartThenEnd, Bars::EndThenStart,
                                      Bars::StartThenEnd, Bars::EndThenStart};
        CrissCross(f, BarsOf(f, kH[style - 86], 2 * X, kV[style - 86], 2 * Y, K));
        return;
    }
    case 94:
        CrissCross(f, BarsOf(f, Bars::FromEnd, X, Bars::BothSides, Y, K));
        return;
    case 95:
        CrissCross(f, BarsOf(f, Bars::FromStart, X, Bars::BothSides, Y, K));
        return;
    case 96:
        CrissCross(f, BarsOf(f, Bars::BothSides, X, Bars::FromEnd, Y, K));
        return;
    case 97:
        CrissCross(f, BarsOf(f, Bars::BothSides, X, Bars::FromStart, Y, K));
        return;
    case 98:
        CrissCross(f, BarsOf(f, Bars::BothSides, X, Bars::BothSides, Y, 0));
        return;
    case 99:
        CrissCrossBoth(f, BarsOf(f, Bars::FromEnd, 2 * X, Bars::FromEnd, 2 * Y, K),
                       BarsOf(f, Bars::FromStart, 2 * X, Bars::FromStart, 2 * Y, K));
        return;
    // Shreds.
    case 65:
        AddShred(m(), f, true, Shred::FromEnd);
        break;
    case 66:
        AddShred(m(), f, true, Shred::FromStart);
        break;
    case 67:
        AddShred(m(), f, true, Shred::OutFromMiddle);
        break;
    case 68:
        AddShred(m(), f, true, Shred::InToMiddle);
        break;
    case 76:
        DrawShreds(f, Shred::FromEnd, nullptr);
        return;
    case 77:
        DrawShreds(f, Shred::FromStart, nullptr);
        return;
    case 78:
        DrawShreds(f, Shred::OutFromMiddle, nullptr);
        return;
    case 79:
        DrawShreds(f, Shred::InToMiddle, nullptr);
        return;
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109: {
        // Vertical part first, then the horizontal one.
        static constexpr Shred kV[] = {Shred::FromEnd,   Shred::FromStart,     Shred::FromEnd,
                                       Shred::FromStart, Shred::OutFromMiddle, Shred::OutFromMiddle,
                                       Shred::FromEnd,   Shred::FromStart,     Shred::OutFromMiddle,
                                       Shred::InToMiddle};
        static constexpr Shred kH[] = {
            Shred::FromEnd,       Shred::FromEnd,   Shred::FromStart,     Shred::FromStart,
            Shred::FromEnd,       Shred::FromStart, Shred::OutFromMiddle, Shred::OutFromMiddle,
            Shred::OutFromMiddle, Shred::InToMiddle};
        DrawShreds(f, kV[style - 100], &kH[style - 100]);
        return;
    }
    // Triangles and fans.
    case 110:
        tri({0, 0}, {2 * X, 0}, {0, 2 * Y});
        break;
    case 111:
        tri({W, 0}, {W - 2 * X, 0}, {W, 2 * Y});
        break;
    case 112:
        tri({0, H}, {2 * X, H}, {0, H - 2 * Y});
        break;
    case 113:
        tri({W, H}, {W - 2 * X, H}, {W, H - 2 * Y});
        break;
    case 114:
        tri({0, H}, {0, 0}, {X, H});
        tri({W, H}, {W, 0}, {W - X, 0});
        break;
    case 115:
        tri({W, 0}, {0, 0}, {W, Y});
        tri({W, H}, {0, H}, {0, H - Y});
        break;
    case 116: {
        const Point M{W / 2, H / 2};
        tri(M, {0, H}, {0, H - Y});
        tri({0, 0}, {X, 0}, M);
        tri({W - X, H}, M, {W, H});
        tri(M, {W, 0}, {W, Y});
        break;
    }
    case 117:
        TriangleGrid(m(), f);
        break;
    // Pixel effects.
    case 118:
        Fade(f);
        return;
    case 119:
    case 120:
    case 121:
    case 122:
        Pivot(f, style);
        return;
    // Speckles.
    case 123:
        AddSpeckle(m(), f, true, true);
        break;
    case 124:
        AddSpeckle(m(), f, true, false);
        break;
    case 125:
        AddSpeckle(m(), f, false, true);
        break;
    case 126:
        AddSpeckle(m(), f, false, false);
        break;
    case 127:
        RandomSquares(m(), f);
        break;
    // Push.
    case 128:
        Push(f, true, true, false);
        return;
    case 129:
        Push(f, true, false, false);
        return;
    case 130:
        Push(f, true, true, true);
        return;
    case 131:
        Push(f, true, false, true);
        return;
    case 132:
        Push(f, false, true, false);
        return;
    case 133:
        Push(f, false, false, false);
        return;
    case 134:
        Push(f, false, true, true);
        return;
    case 135:
        Push(f, false, false, true);
        return;
    // Blinds.
    case 136: {
        const int period = BlindPeriod(W, K);
        std::vector<Stretch> cols;
        AddBlinds(cols, W, false, period, P * period / 100);
        Stripes(f, std::move(cols), {});
        return;
    }
    case 137: {
        const int period = BlindPeriod(H, K);
        std::vector<Stretch> rows;
        AddBlinds(rows, H, false, period, P * period / 100);
        Stripes(f, {}, std::move(rows));
        return;
    }
    case 138:
    case 139: {
        std::vector<Stretch> cols;
        AddBlinds(cols, W, style == 139, X, P * X / 100);
        Stripes(f, std::move(cols), {});
        return;
    }
    case 140:
    case 141: {
        std::vector<Stretch> rows;
        AddBlinds(rows, H, style == 141, Y, P * Y / 100);
        Stripes(f, {}, std::move(rows));
        return;
    }
    case 142:
        RectangleGrid(m(), f);
        break;
    case 143:
        Sweep(m(), f, true);
        break;
    case 144:
        Sweep(m(), f, false);
        break;
    // Growing bands one way, blinds the other.
    case 145:
    case 146: {
        std::vector<Stretch> cols, rows;
        AddGrowingBands(rows, H, P, BlindPeriod(H, K));
        AddBlinds(cols, W, style == 146, X, P * X / 100);
        Stripes(f, std::move(cols), std::move(rows));
        return;
    }
    case 147:
    case 148: {
        std::vector<Stretch> cols, rows;
        AddGrowingBands(cols, W, P, BlindPeriod(W, K));
        AddBlinds(rows, H, style == 148, Y, P * Y / 100);
        Stripes(f, std::move(cols), std::move(rows));
        return;
    }
    case 149:
        RotatingPolygon(m(), f, false);
        break;
    case 150:
        RotatingPolygon(m(), f, true);
        break;
    default:
        return;
    }
    if (mask)
        f.Clip(*mask);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::string_view EffectName(int style) {
    if (style == kCustomStyle)
        return kCustomStyleName;
    if (style < 1 || style > kEffectCount)
        return {};
    return kNames[static_cast<size_t>(style - 1)];
}

int FindStyleByName(std::string_view name) {
    for (int style = 0; style <= kEffectCount; ++style)
        if (EqualNoCase(name, EffectName(style)))
            return style;
    return -1;
}

bool IsPixelEffect(int style) {
    return style >= 118 && style <= 122;
}

bool DrawEffect(int style, Image& screen, const Image& picture, int step, int progress,
                EffectWorkspace* workspace) {
    if (style < 1 || style > kEffectCount || screen.Empty() || screen.width != picture.width ||
        screen.height != picture.height)
        return false;
    const int W = screen.width, H = screen.height;
    const int P = std::clamp(progress, 0, 100);
    int X, Y;
    if (W >= H) {
        X = MulDiv(W, P, 100);
        Y = MulDiv(X, H, W);
    } else {
        Y = MulDiv(H, P, 100);
        X = MulDiv(Y, W, H);
    }
    const int K = MulDiv(std::max(W, H), std::clamp(step, 1, 100), 90);
    EffectWorkspace local;
    Draw(style, Frame{screen, picture, workspace ? *workspace : local, W, H, X, Y, K, P});
    return true;
}

void ComposeFrame(int style, const Image& oldFrame, const Image& picture, int step, int progress,
                  Image& frame, EffectWorkspace* workspace) {
    const Image& source =
        oldFrame.width != picture.width || oldFrame.height != picture.height || progress >= 100
            ? picture
            : oldFrame;
    if (frame.width == source.width && frame.height == source.height &&
        frame.pixels.size() == source.pixels.size())
        std::copy(source.pixels.begin(), source.pixels.end(), frame.pixels.begin());
    else
        frame = source;
    if (&source == &oldFrame && progress > 0)
        DrawEffect(style, frame, picture, step, progress, workspace);
}

EffectWorkspace::EffectWorkspace() = default;
EffectWorkspace::~EffectWorkspace() = default;
EffectWorkspace::EffectWorkspace(EffectWorkspace&&) noexcept = default;
EffectWorkspace& EffectWorkspace::operator=(EffectWorkspace&&) noexcept = default;

void EffectWorkspace::Release() {
    first_.reset();
    second_.reset();
}

size_t EffectWorkspace::MaskBytes() const {
    return (first_ ? first_->Bytes() : 0) + (second_ ? second_->Bytes() : 0);
}

Mask& EffectWorkspace::ClearedMask(int width, int height) {
    if (!first_)
        first_ = std::make_unique<Mask>(0, 0);
    first_->Reset(width, height);
    return *first_;
}

Mask& EffectWorkspace::ClearedSecondMask(int width, int height) {
    if (!second_)
        second_ = std::make_unique<Mask>(0, 0);
    second_->Reset(width, height);
    return *second_;
}

} // namespace orv::transitions
