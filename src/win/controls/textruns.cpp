/*
 * Draws and measures text that the DC's selected font cannot fully show, by splitting a line into
 * runs that each use one font: the primary one, or a fallback face found to cover the characters
 * the primary lacks. LayOutLine is the centre. It checks coverage through per-face character maps,
 * picks fallback faces through ChooseFace, and caches the HFONTs in FallbackFont. It then reorders
 * right-to-left runs with Uniscribe and measures each run. TextOutFallback and DrawTextFallback
 * draw from that layout, and DrawTextFallback also wraps lines. Every cache lives in one
 * process-wide State, which these functions lock while they work.
 */
#include "win/controls/textruns.h"

#include "gfx/fontcmap.h"
#include "gfx/textchars.h"

#include <usp10.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <utility>

namespace orv::win {

namespace {

// 'cmap' as GetFontData names a table (the tag's bytes in file order).
constexpr DWORD kCmapTag = 0x70616D63;
// A character map larger than this is not read (the largest CJK fonts
// have maps of a few hundred kilobytes).
constexpr DWORD kMaxCmapBytes = 16u << 20;
// Caches are emptied when they grow past these.
constexpr size_t kMaxChoices = 8192;
// Reaching this limit deletes every cached HFONT at once rather than evicting a few.
constexpr size_t kMaxFonts = 256;

// Faces known to carry many scripts, tried in this order after the font
// the platform picks for a script's character set.
constexpr const wchar_t* kPreferredFaces[] = {
    L"Segoe UI",
    L"Segoe UI Symbol",
    L"Segoe UI Emoji",
    L"Segoe UI Historic",
    L"Nirmala UI",
    L"Leelawadee UI",
    L"Microsoft YaHei",
    L"Yu Gothic",
    L"Meiryo",
    L"Malgun Gothic",
    L"Microsoft JhengHei",
    L"MS Gothic",
    L"SimSun",
    L"Gulim",
    L"Arial Unicode MS",
    L"Tahoma",
    L"Arial",
    L"Times New Roman",
    L"DejaVu Sans",
    L"Noto Sans",
    L"Noto Sans CJK JP",
    L"WenQuanYi Micro Hei",
    L"Symbola",
};

// When mapped is false, coverage is not consulted and Covers asks GDI one character at a time
// instead.
struct FaceInfo {
    gfx::CharCoverage coverage;
    bool mapped = false; // the coverage came from the font's own map
};

// Process-wide caches. faces is keyed by face, weight, slant and map size. chosen is keyed by the
// primary face with a character set, paired with the code point. fonts is keyed by the raw bytes
// of a LOGFONT. families is filled once. The recursive mutex lets a thread that already holds it
// lock it again.
struct State {
    std::recursive_mutex lock;
    std::map<std::wstring, FaceInfo> faces;
    std::map<std::pair<std::wstring, char32_t>, std::wstring> chosen;
    std::map<std::wstring, HFONT> fonts;
    std::vector<std::wstring> families;
    bool enumerated = false;
    // Runs at static destruction and deletes the HFONTs still in the cache.
    ~State() {
        for (auto& f : fonts)
            DeleteObject(f.second);
    }
};

// A function-local static, so it is built on first use, and C++ makes that initialisation
// thread-safe.
State& Shared() {
    static State s;
    return s;
}

// The buffer starts zeroed, so a failed call gives an empty name; longer names are cut to
// LF_FACESIZE.
std::wstring FaceOf(HDC dc) {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

// The facts about the font selected in dc, read once per face and style.
const FaceInfo& InfoOf(State& s, HDC dc) {
    // Faces of one family may share a name and differ in their maps (a
    // light weight with fewer characters): the weight, the slant and the
    // size of the map tell them apart.
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // With a null buffer GetFontData returns the table's size, or GDI_ERROR when the font has no
    // such table.
    const DWORD size = GetFontData(dc, kCmapTag, 0, nullptr, 0);
    // For example, a face in weight 700, italic, with a 5000-byte map gets the key
    // "Face|700i|5000"; the upright form would be "Face|700|5000".
    std::wstring key = FaceOf(dc) + L"|" + std::to_wstring(tm.tmWeight) +
                       (tm.tmItalic ? L"i|" : L"|") + std::to_wstring(size);
    // The faces cache is never cleared, and std::map nodes do not move, so the returned reference
    // stays valid.
    auto it = s.faces.find(key);
    if (it != s.faces.end())
        return it->second;
    FaceInfo info;
    // When the map is missing, too large, cannot be read in full or fails to parse, mapped stays
    // false and coverage falls back to asking GDI.
    if (size != GDI_ERROR && size > 0 && size <= kMaxCmapBytes) {
        std::vector<uint8_t> bytes(size);
        if (GetFontData(dc, kCmapTag, 0, bytes.data(), size) == size)
            info.mapped = info.coverage.Read(bytes.data(), bytes.size());
    }
    return s.faces.emplace(std::move(key), std::move(info)).first->second;
}

// Characters every font is taken to have: controls, spaces and the
// invisible format characters. They stay with the run they are in.
bool Neutral(char32_t cp) {
    return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF;
}

// The code point is tested against the parsed map when there is one; otherwise GDI is asked for a
// glyph index.
bool Covers(HDC dc, const FaceInfo& info, char32_t cp) {
    if (info.mapped)
        return info.coverage.Covers(cp);
    // GetGlyphIndicesW takes a single UTF-16 unit, so without a map a supplementary character is
    // reported as missing.
    if (cp >= 0x10000)
        return false;
    // A font without a character map (a bitmap font): ask GDI.
    const wchar_t c = static_cast<wchar_t>(cp);
    WORD glyph = 0;
    // GGI_MARK_NONEXISTING_GLYPHS makes GDI return 0xFFFF for a character the font lacks, instead
    // of the default glyph.
    return GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
           glyph != 0xFFFF;
}

// Used only to decide whether a line needs bidirectional itemization at all.
bool IsRtl(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF) || (cp >= 0x10800 && cp <= 0x10FFF) ||
           (cp >= 0x1E800 && cp <= 0x1EFFF);
}

bool IsKana(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) ||
           (cp >= 0xFF66 && cp <= 0xFF9F);
}

bool IsHangul(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
           (cp >= 0xAC00 && cp <= 0xD7AF);
}

bool IsHan(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x303F) ||
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF65) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// What the line tells about its Han characters: Japanese when it has
// kana, Korean when it has Hangul, otherwise the user's language decides.
struct Hints {
    bool kana = false, hangul = false;
};

// Any user language other than Japanese, Korean or Chinese gets the simplified Chinese character
// set for Han.
BYTE HanCharset(const Hints& hints) {
    if (hints.kana)
        return SHIFTJIS_CHARSET;
    if (hints.hangul)
        return HANGEUL_CHARSET;
    const LANGID lang = GetUserDefaultUILanguage();
    switch (PRIMARYLANGID(lang)) {
    case LANG_JAPANESE:
        return SHIFTJIS_CHARSET;
    case LANG_KOREAN:
        return HANGEUL_CHARSET;
    case LANG_CHINESE:
        return SUBLANGID(lang) == SUBLANG_CHINESE_SIMPLIFIED ||
                       SUBLANGID(lang) == SUBLANG_CHINESE_SINGAPORE
                   ? GB2312_CHARSET
                   : CHINESEBIG5_CHARSET;
    default:
        return GB2312_CHARSET;
    }
}

// The character set whose fonts hold a script, or DEFAULT_CHARSET.
BYTE ScriptCharset(char32_t cp, const Hints& hints) {
    if (IsKana(cp))
        return SHIFTJIS_CHARSET;
    if (IsHangul(cp))
        return HANGEUL_CHARSET;
    if (IsHan(cp))
        return HanCharset(hints);
    if (cp >= 0x0590 && cp <= 0x05FF)
        return HEBREW_CHARSET;
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return ARABIC_CHARSET;
    if (cp >= 0x0370 && cp <= 0x03FF)
        return GREEK_CHARSET;
    if (cp >= 0x0400 && cp <= 0x04FF)
        return RUSSIAN_CHARSET;
    if (cp >= 0x0E00 && cp <= 0x0E7F)
        return THAI_CHARSET;
    if (cp >= 0x0100 && cp <= 0x017F)
        return EASTEUROPE_CHARSET;
    return DEFAULT_CHARSET;
}

// Returning 1 keeps the enumeration going. Device fonts that are not TrueType are skipped, as are
// names starting with '@' and empty names. Each family is added once, checked by a linear search.
int CALLBACK AddFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
    auto* families = reinterpret_cast<std::vector<std::wstring>*>(param);
    // Outline fonts only, and not the vertical forms of CJK fonts.
    if ((type & TRUETYPE_FONTTYPE) == 0 && (type & DEVICE_FONTTYPE) != 0)
        return 1;
    if (lf->lfFaceName[0] == L'@' || lf->lfFaceName[0] == 0)
        return 1;
    if (std::find(families->begin(), families->end(), lf->lfFaceName) == families->end())
        families->emplace_back(lf->lfFaceName);
    return 1;
}

const std::vector<std::wstring>& Families(State& s, HDC dc) {
    // The flag is set before enumerating, so a failed or empty enumeration is never retried.
    if (!s.enumerated) {
        s.enumerated = true;
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc, &lf, AddFamily, reinterpret_cast<LPARAM>(&s.families), 0);
    }
    return s.families;
}

// The face a LOGFONT selects if it has cp, else empty.
std::wstring FaceWith(State& s, HDC probe, LOGFONTW lf, char32_t cp, bool exactFace) {
    lf.lfHeight = -16;
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    HFONT font = CreateFontIndirectW(&lf);
    if (!font)
        return {};
    HGDIOBJ old = SelectObject(probe, font);
    std::wstring face = FaceOf(probe);
    std::wstring found;
    if (!exactFace || _wcsicmp(face.c_str(), lf.lfFaceName) == 0) {
        if (Covers(probe, InfoOf(s, probe), cp))
            found = face;
    }
    SelectObject(probe, old);
    DeleteObject(font);
    return found;
}

// The face to draw cp with when the primary face lacks it; empty when no
// installed font has it.
std::wstring ChooseFace(State& s, const LOGFONTW& primary, const std::wstring& primaryFace,
                        char32_t cp, const Hints& hints) {
    const BYTE charset = ScriptCharset(cp, hints);
    const auto key = std::make_pair(primaryFace + L"|" + std::to_wstring(charset), cp);
    auto it = s.chosen.find(key);
    if (it != s.chosen.end())
        return it->second;
    // The whole choice cache is dropped at the limit instead of evicting single entries.
    if (s.chosen.size() >= kMaxChoices)
        s.chosen.clear();
    // If no probe DC can be made, the empty result is cached like a real miss.
    HDC probe = CreateCompatibleDC(nullptr);
    std::wstring face;
    if (probe) {
        // The font the platform maps the same face to for the script's
        // character set.
        if (charset != DEFAULT_CHARSET) {
            LOGFONTW lf = primary;
            lf.lfCharSet = charset;
            face = FaceWith(s, probe, lf, cp, false);
        }
        LOGFONTW lf = primary;
        lf.lfCharSet = DEFAULT_CHARSET;
        for (const wchar_t* name : kPreferredFaces) {
            if (!face.empty())
                break;
            // wcsncpy zero-pads a shorter name, so no tail of the previous face name survives in
            // lfFaceName.
            wcsncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
            face = FaceWith(s, probe, lf, cp, true);
        }
        for (const std::wstring& name : Families(s, probe)) {
            if (!face.empty())
                break;
            wcsncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
            face = FaceWith(s, probe, lf, cp, true);
        }
        DeleteDC(probe);
    }
    s.chosen.emplace(key, face);
    return face;
}

// The primary font with another face, at the same size, style and angle.
HFONT FallbackFont(State& s, const LOGFONTW& primary, const std::wstring& face) {
    LOGFONTW lf = primary;
    // The face name is zeroed first because the whole structure becomes the cache key, and stray
    // bytes after the terminator would make equal fonts miss.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfCharSet = DEFAULT_CHARSET;
    // The LOGFONTW's bytes are reinterpreted as wchar_t units, so two requests share one HFONT
    // only when every field matches.
    std::wstring key(reinterpret_cast<const wchar_t*>(&lf), sizeof lf / sizeof(wchar_t));
    auto it = s.fonts.find(key);
    if (it != s.fonts.end())
        return it->second;
    if (s.fonts.size() >= kMaxFonts) {
        for (auto& f : s.fonts)
            DeleteObject(f.second);
        s.fonts.clear();
    }
    HFONT font = CreateFontIndirectW(&lf);
    if (font)
        s.fonts.emplace(std::move(key), font);
    return font;
}

// Valid because wchar_t is 16 bits on Windows.
std::u16string_view U16(std::wstring_view w) {
    return {reinterpret_cast<const char16_t*>(w.data()), w.size()};
}

// The next character (a base with what joins it) from `at`, and its base.
size_t NextCluster(std::wstring_view text, size_t at, char32_t& base) {
    const std::u16string_view t = U16(text);
    gfx::Utf16Point p = gfx::DecodeUtf16(t, at);
    base = p.value;
    size_t end = at + p.length;
    if (base < 0x20)
        return end;
    char32_t previous = base;
    while (end < t.size()) {
        p = gfx::DecodeUtf16(t, end);
        if (!gfx::ExtendsCharacter(p.value) && previous != 0x200D)
            break;
        previous = p.value;
        end += p.length;
    }
    return end;
}

// Any surrogate unit means the run is drawn and measured through Uniscribe rather than plain GDI
// text calls.
bool HasPairs(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

// A run drawn through the shaping engine: its analysis, or null.
SCRIPT_STRING_ANALYSIS Shape(HDC dc, std::wstring_view text) {
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    const int length = static_cast<int>(text.size());
    if (FAILED(ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1, SSA_GLYPHS, 0,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, &ssa)))
        return nullptr;
    return ssa;
}

void Measure(HDC dc, std::wstring_view text, TextRun& run, int& descent) {
    // A null run font means the DC's current (primary) font is used, and nothing is selected or
    // restored.
    HGDIOBJ old = run.font ? SelectObject(dc, run.font) : nullptr;
    const std::wstring_view part = text.substr(run.begin, run.end - run.begin);
    SIZE size{};
    run.shaped = HasPairs(part);
    SCRIPT_STRING_ANALYSIS ssa = run.shaped ? Shape(dc, part) : nullptr;
    if (ssa) {
        if (const SIZE* s = ScriptString_pSize(ssa))
            size = *s;
        ScriptStringFree(&ssa);
    } else {
        // If shaping fails, shaped is cleared so TextOutFallback draws the run with ExtTextOutW,
        // matching how it was measured here.
        run.shaped = false;
        GetTextExtentPoint32W(dc, part.data(), static_cast<int>(part.size()), &size);
    }
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    run.width = size.cx;
    run.ascent = tm.tmAscent;
    // The descent is only ever raised, so across runs it ends as the largest descent of all fonts
    // on the line.
    descent = std::max<int>(descent, tm.tmDescent);
    if (old)
        SelectObject(dc, old);
}

// Runs of one font each, in logical order; right-to-left parts are put in
// visual order with their bidirectional levels.
std::vector<TextRun> VisualOrder(std::wstring_view text, std::vector<TextRun> runs) {
    bool rtl = false;
    const std::u16string_view t = U16(text);
    for (size_t i = 0; i < t.size() && !rtl;) {
        const gfx::Utf16Point p = gfx::DecodeUtf16(t, i);
        rtl = IsRtl(p.value);
        i += p.length;
    }
    if (!rtl || runs.size() < 2)
        return runs;
    const int length = static_cast<int>(text.size());
    // One extra item is needed because ScriptItemize writes a terminating item whose iCharPos is
    // the text length; items[i + 1] below relies on it.
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    int count = 0;
    if (FAILED(ScriptItemize(text.data(), length, length, nullptr, nullptr, items.data(), &count)))
        return runs;
    // Each run cut at the items' ends, with the item's level.
    struct Piece {
        TextRun run;
        BYTE level;
    };
    std::vector<Piece> pieces;
    for (const TextRun& r : runs)
        for (int i = 0; i < count; ++i) {
            const size_t a = std::max<size_t>(r.begin, static_cast<size_t>(items[i].iCharPos));
            const size_t b = std::min<size_t>(r.end, static_cast<size_t>(items[i + 1].iCharPos));
            if (a >= b)
                continue;
            const BYTE level = static_cast<BYTE>(items[i].a.s.uBidiLevel);
            // Adjacent pieces with the same font and level are merged, so a run is cut only where
            // its bidi level changes.
            if (!pieces.empty() && pieces.back().run.end == a && pieces.back().run.font == r.font &&
                pieces.back().level == level) {
                pieces.back().run.end = b;
                continue;
            }
            TextRun piece = r;
            piece.begin = a;
            piece.end = b;
            pieces.push_back({piece, level});
        }
    std::vector<BYTE> levels;
    for (const Piece& p : pieces)
        levels.push_back(p.level);
    std::vector<int> visualToLogical(pieces.size());
    // ScriptLayout maps each visual position to a logical piece index from the levels alone.
    if (FAILED(ScriptLayout(static_cast<int>(pieces.size()), levels.data(), visualToLogical.data(),
                            nullptr)))
        return runs;
    std::vector<TextRun> out;
    for (int logical : visualToLogical)
        out.push_back(pieces[static_cast<size_t>(logical)].run);
    return out;
}

} // namespace

// Returns whether the selected font can show every character of text; neutral characters and
// combining marks are not checked.
bool FontHasAllChars(HDC dc, std::wstring_view text) {
    State& s = Shared();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Symbol fonts are taken to cover everything, since their characters are not real Unicode
    // text.
    if (tm.tmCharSet == SYMBOL_CHARSET)
        return true;
    // Plain ASCII is in every text font.
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x7F; }))
        return true;
    const FaceInfo& info = InfoOf(s, dc);
    const std::u16string_view t = U16(text);
    for (size_t i = 0; i < t.size();) {
        const gfx::Utf16Point p = gfx::DecodeUtf16(t, i);
        if (!Neutral(p.value) && !gfx::ExtendsCharacter(p.value) && !Covers(dc, info, p.value))
            return false;
        i += p.length;
    }
    return true;
}

// Returns the runs in drawing order with their widths and ascents, and the line's width, ascent
// and height. Text without surrogates that the font fully covers takes a fast path: a single run
// with the primary font, measured with one GDI call.
TextLine LayOutLine(HDC dc, std::wstring_view text) {
    TextLine line;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    if (text.empty() || (!HasPairs(text) && FontHasAllChars(dc, text))) {
        TextRun run;
        run.end = text.size();
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        run.width = size.cx;
        run.ascent = tm.tmAscent;
        line.runs.push_back(run);
        line.width = size.cx;
        line.ascent = tm.tmAscent;
        line.height = tm.tmHeight;
        return line;
    }
    State& s = Shared();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    LOGFONTW primary{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof primary, &primary);
    const std::wstring primaryFace = FaceOf(dc);
    const FaceInfo& info = InfoOf(s, dc);
    Hints hints;
    const std::u16string_view t = U16(text);
    // The hints are gathered over the whole line first, so a Han character near the start already
    // knows about kana that appear later.
    for (size_t i = 0; i < t.size();) {
        const gfx::Utf16Point p = gfx::DecodeUtf16(t, i);
        hints.kana = hints.kana || IsKana(p.value);
        hints.hangul = hints.hangul || IsHangul(p.value);
        i += p.length;
    }
    std::vector<TextRun> runs;
    // A neutral cluster keeps the previous run's font, or the primary font at the start of the
    // line. A covered cluster gets null, meaning the primary font. An uncovered cluster with no
    // face found also gets null and is drawn with the primary font.
    for (size_t i = 0; i < text.size();) {
        char32_t base = 0;
        const size_t end = NextCluster(text, i, base);
        HFONT font = runs.empty() ? nullptr : runs.back().font;
        if (!Neutral(base)) {
            font = nullptr;
            if (!Covers(dc, info, base)) {
                const std::wstring face = ChooseFace(s, primary, primaryFace, base, hints);
                if (!face.empty())
                    font = FallbackFont(s, primary, face);
            }
        }
        if (!runs.empty() && runs.back().font == font) {
            runs.back().end = end;
        } else {
            TextRun run;
            run.begin = i;
            run.end = end;
            run.font = font;
            runs.push_back(run);
        }
        i = end;
    }
    // Runs are put in visual order before measuring, so the widths add up along the drawing
    // direction.
    line.runs = VisualOrder(text, std::move(runs));
    int descent = tm.tmDescent;
    line.ascent = tm.tmAscent;
    for (TextRun& run : line.runs) {
        Measure(dc, text, run, descent);
        line.width += run.width;
        line.ascent = std::max(line.ascent, run.ascent);
    }
    // Height uses the largest ascent and the largest descent from any font. For example, a primary
    // with ascent 12 and descent 4 next to a fallback with ascent 14 and descent 5 gives 14 + 5 =
    // 19.
    line.height = line.ascent + descent;
    line.plain = line.runs.size() == 1 && line.runs[0].font == nullptr && !line.runs[0].shaped;
    return line;
}

SIZE TextExtentFallback(HDC dc, std::wstring_view text) {
    const TextLine line = LayOutLine(dc, text);
    return SIZE{line.width, line.height};
}

// A plain layout goes straight to ExtTextOutW. Otherwise the runs are drawn one after another from
// the line's top-left corner, each rotated by the font's escapement.
bool TextOutFallback(HDC dc, int x, int y, std::wstring_view text, UINT options, const RECT* clip) {
    const TextLine line = LayOutLine(dc, text);
    if (line.plain)
        return ExtTextOutW(dc, x, y, options, clip, text.data(), static_cast<UINT>(text.size()),
                           nullptr) != FALSE;
    // The line's top-left corner from the DC's alignment.
    const UINT align = GetTextAlign(dc);
    LOGFONTW lf{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    // lfEscapement is in tenths of a degree, so 900 gives 90 degrees, which is pi/2 radians.
    const double angle = lf.lfEscapement * std::numbers::pi / 1800.0;
    const double c = std::cos(angle), sn = std::sin(angle);
    double dx = 0, dy = 0; // from the reference point to the top-left corner, unrotated
    // TA_CENTER contains the TA_RIGHT bit, so it is tested first as a whole; in the same way
    // TA_BASELINE contains TA_BOTTOM.
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -line.width / 2.0;
    else if (align & TA_RIGHT)
        dx = -line.width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        dy = -line.ascent;
    else if (align & TA_BOTTOM)
        dy = -line.height;
    // The background is filled once for the whole clip. Runs are then drawn with only ETO_CLIPPED,
    // so a later run cannot erase an earlier one.
    if (options & ETO_OPAQUE && clip)
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, clip, nullptr, 0, nullptr);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
    const UINT runOptions = options & ETO_CLIPPED;
    bool ok = true;
    double along = 0;
    for (const TextRun& run : line.runs) {
        // Runs share the baseline: a run with a smaller ascent starts lower.
        const double ux = dx + along;
        const double uy = dy + (line.ascent - run.ascent);
        // Escapement turns counter-clockwise with y pointing down. At 900 (c = 0, sn = 1), a run
        // 30 units along the line lands at (x, y - 30), straight up.
        const int px = x + static_cast<int>(std::lround(ux * c + uy * sn));
        const int py = y + static_cast<int>(std::lround(-ux * sn + uy * c));
        SelectObject(dc, run.font ? run.font : original);
        const std::wstring_view part = text.substr(run.begin, run.end - run.begin);
        SCRIPT_STRING_ANALYSIS ssa = run.shaped ? Shape(dc, part) : nullptr;
        if (ssa) {
            // A failing run clears ok but does not stop the runs after it.
            ok = SUCCEEDED(ScriptStringOut(ssa, px, py, runOptions, clip, 0, 0, FALSE)) && ok;
            ScriptStringFree(&ssa);
        } else {
            ok = ExtTextOutW(dc, px, py, runOptions, clip, part.data(),
                             static_cast<UINT>(part.size()), nullptr) != FALSE &&
                 ok;
        }
        along += run.width;
    }
    SelectObject(dc, original);
    SetTextAlign(dc, align);
    return ok;
}

namespace {

// The text a DrawTextW call shows: "&" prefixes taken out, tabs expanded to
// spaces (eight a stop, as DrawTextW's default).
std::wstring Shown(std::wstring_view text, UINT flags) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (!(flags & DT_NOPREFIX) && ch == L'&') {
            // "&x" shows "x" (underlined by DrawTextW), "&&" one "&".
            if (i + 1 < text.size())
                out.push_back(text[++i]);
            continue;
        }
        if (ch == L'\t' && (flags & DT_EXPANDTABS)) {
            const size_t lineStart = out.find_last_of(L'\n') + 1;
            const size_t column = out.size() - lineStart;
            out.append(8 - column % 8, L' ');
            continue;
        }
        out.push_back(ch);
    }
    return out;
}

bool BreakAfter(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'-';
}

// The lines of one paragraph broken to width at spaces and around wide
// characters (a word longer than the width stays whole).
void WrapParagraph(HDC dc, std::wstring_view text, int width, std::vector<std::wstring>& out) {
    size_t start = 0;
    while (start < text.size()) {
        size_t i = start;
        size_t lastBreak = std::wstring_view::npos;
        size_t end = text.size();
        while (i < text.size()) {
            char32_t base = 0;
            const size_t next = NextCluster(text, i, base);
            const bool wide = gfx::IsWideChar(base);
            if (wide && i > start)
                lastBreak = i;
            const int w = LayOutLine(dc, text.substr(start, next - start)).width;
            // For example, at width 50 with "ab cd" where "ab c" is too wide: lastBreak is 3
            // (after the space), the line becomes "ab", and the next one starts at "cd".
            if (w > width && lastBreak != std::wstring_view::npos && !BreakAfter(text[i])) {
                end = lastBreak;
                break;
            }
            if (BreakAfter(text[i]) || wide)
                lastBreak = next;
            i = next;
        }
        std::wstring_view piece = text.substr(start, end - start);
        while (!piece.empty() && piece.back() == L' ')
            piece.remove_suffix(1);
        out.emplace_back(piece);
        start = end;
        while (start < text.size() && text[start] == L' ')
            ++start;
    }
    // An empty paragraph still produces one empty line, so blank lines keep their height.
    if (text.empty())
        out.emplace_back();
}

} // namespace

// Text the font fully covers and that has no surrogates goes to DrawTextW unchanged. Otherwise
// prefixes and tabs are resolved, and the text is split at "\r", "\n" or "\r\n" and optionally
// wrapped. Each line is then laid out and drawn with TextOutFallback. Returns the total height,
// like DrawTextW.
int DrawTextFallback(HDC dc, std::wstring_view text, RECT& rect, UINT flags) {
    if (!HasPairs(text) && FontHasAllChars(dc, text))
        return DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, flags);
    const std::wstring shown = Shown(text, flags);
    std::vector<std::wstring> lines;
    const int width = rect.right - rect.left;
    if (flags & DT_SINGLELINE) {
        lines.push_back(shown);
    } else {
        size_t start = 0;
        // A trailing newline yields a final empty line, and empty text yields one empty line, so
        // lines is never empty.
        while (start <= shown.size()) {
            size_t end = shown.find_first_of(L"\r\n", start);
            if (end == std::wstring::npos)
                end = shown.size();
            const std::wstring_view para = std::wstring_view(shown).substr(start, end - start);
            if (flags & DT_WORDBREAK)
                WrapParagraph(dc, para, width, lines);
            else
                lines.emplace_back(para);
            if (end >= shown.size())
                break;
            start =
                end +
                (shown[end] == L'\r' && end + 1 < shown.size() && shown[end + 1] == L'\n' ? 2 : 1);
        }
    }
    std::vector<TextLine> laid;
    int total = 0, widest = 0;
    for (const std::wstring& l : lines) {
        laid.push_back(LayOutLine(dc, l));
        total += laid.back().height;
        widest = std::max(widest, laid.back().width);
    }
    // In measuring mode nothing is drawn. The right edge grows to the widest line only when not
    // wrapping or when a word overflowed the width, and the bottom always becomes top plus total
    // height.
    if (flags & DT_CALCRECT) {
        if (!(flags & DT_WORDBREAK) || widest > width)
            rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    int y = rect.top;
    // As with DrawTextW, vertical centring and bottom alignment apply only to single-line text.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = (rect.top + rect.bottom - total) / 2;
        else if (flags & DT_BOTTOM)
            y = rect.bottom - total;
    }
    // SaveDC and RestoreDC undo both the clip and the text alignment changed below.
    const int saved = SaveDC(dc);
    if (!(flags & DT_NOCLIP))
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    for (size_t k = 0; k < lines.size(); ++k) {
        int x = rect.left;
        if (flags & DT_CENTER)
            x = (rect.left + rect.right - laid[k].width) / 2;
        else if (flags & DT_RIGHT)
            x = rect.right - laid[k].width;
        TextOutFallback(dc, x, y, lines[k]);
        y += laid[k].height;
    }
    RestoreDC(dc, saved);
    return total;
}

} // namespace orv::win
