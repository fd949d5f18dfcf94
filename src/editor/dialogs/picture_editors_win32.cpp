// The picture editor and the rich text editor.
#include "base/fsys.h"
#include "base/stream.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/modal_win32.h"
#include "editor/dialogs/picture_layout.h"
#include "editor/numbers.h"
#include "gfx/codecs.h"
#include "win/controls/drawing.h"
#include "win/controls/surface.h"
#include "win/interact.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace orv::editor::dialogs {

using win::layout::Column;
using win::layout::MakeChild;
using win::layout::Row;

namespace {

// Pairs of description and pattern separated by "|"; the first pair lists every pattern so that
// one choice shows all the formats that load.
constexpr const char* kPictureFilter =
    "All (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;"
    "*.emf;*.wmf|Portable Network Graphics (*.png)|*.png|GIF Image (*.gif)|*.gif|JPEG Image File "
    "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

struct SaveFormat {
    const char* filter;
    const char* extension;
};

// Save As writes the stored bytes without conversion, so the filter and extension follow the
// picture's class; every class not listed here, bitmaps included, gets .bmp.
SaveFormat SaveFormatOf(model::PictureClass c) {
    switch (c) {
    case model::PictureClass::Icon:
        return {"Icons (*.ico)|*.ico", "ico"};
    case model::PictureClass::Metafile:
        return {"Enhanced Metafiles (*.emf)|*.emf", "emf"};
    case model::PictureClass::Jpeg:
        return {"JPEG Image File (*.jpg)|*.jpg", "jpg"};
    case model::PictureClass::Gif:
        return {"GIF Image (*.gif)|*.gif", "gif"};
    case model::PictureClass::Png:
        return {"Portable Network Graphics (*.png)|*.png", "png"};
    default:
        return {"Bitmaps (*.bmp)|*.bmp", "bmp"};
    }
}

// A picture written to a stream and read back, as it will be stored.
bool RoundTrips(const model::TPicture& p) {
    // The messages collected by this reporter are never read; only the result of the write and the
    // read counts.
    RecordingReporter quiet;
    MemoryStream m;
    if (!model::WritePicture(m, p, quiet))
        return false;
    // Rewinds, so the read starts at the first byte that was written.
    m.Seek(0);
    model::TPicture back;
    // The stored form must read back as a picture equal to the one written; otherwise the picture
    // would change when it is saved.
    if (!model::ReadPicture(m, back, quiet) || !(back == p))
        return false;
    // Metafiles pass once they read back; every other class must also decode from its bytes in the
    // format its class names, with a null output.
    return back.Class == model::PictureClass::Metafile ||
           gfx::DecodePicture(model::PictureFormatOf(back.Class), back.Bytes.data(),
                              back.Bytes.size(), nullptr);
}

} // namespace

bool EditPicture(HWND owner, model::TPicture& picture) {
    constexpr int kPreview = 401, kLabel = 402, kLoad = 403, kSave = 404, kClear = 405;
    // All edits go to copy; modified is set by any successful Load and by Clear, even when the
    // result is the picture that was already there.
    model::TPicture copy = picture;
    bool modified = false;
    // The preview draws as the pages do: translucent pixels blended over
    // what lies below, metafiles played at their own size.
    win::Picture shown;
    // Rebuilds the preview from copy; it is called after every change to copy, so shown never lags
    // behind copy.
    auto decode = [&] {
        shown.Clear();
        shown.Assign(copy);
    };
    decode();
    Modal m("Image Editor");
    HWND w = m.Handle();
    HWND preview = MakeChild(w, L"STATIC", "", SS_OWNERDRAW, WS_EX_CLIENTEDGE, kPreview);
    HWND label = MakeChild(w, L"STATIC", "", SS_NOPREFIX, 0, kLabel);
    HWND load = MakeChild(w, L"BUTTON", "&Load...", WS_TABSTOP, 0, kLoad);
    HWND save = MakeChild(w, L"BUTTON", "&Save As...", WS_TABSTOP, 0, kSave);
    HWND clear = MakeChild(w, L"BUTTON", "&Clear", WS_TABSTOP, 0, kClear);
    HWND ok = MakeChild(w, L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
    HWND cancel = MakeChild(w, L"BUTTON", "Cancel", WS_TABSTOP, 0, IDCANCEL);
    using win::layout::Item;
    // The fixed-size preview sits above its label on the left; the buttons fill the right column,
    // and the stretch pushes OK and Cancel to its bottom.
    m.Arrange(
        Row({Column({Item(preview).Px(kPreviewBoxWidth, kPreviewBoxHeight), Item(label).GrowX()}),
             Column({Item(load).GrowX(), Item(save).GrowX(), Item(clear).GrowX(),
                     win::layout::Stretch(), Item(ok).GrowX(), Item(cancel).GrowX()})},
            6));
    auto layout = [&] {
        // The label reads "[None]" for no picture, otherwise the display name and the decoded
        // size, such as "[32 X 32]".
        std::string text = "[None]";
        if (!copy.Empty())
            text = model::PictureDisplayName(copy) + "  [" + std::to_string(shown.Width()) + " X " +
                   std::to_string(shown.Height()) + "]";
        m.SetText(kLabel, text);
        // The name may be wider than the preview: the window grows to it.
        win::layout::Relayout(w);
        EnableWindow(save, !copy.Empty());
        EnableWindow(clear, !copy.Empty());
        InvalidateRect(preview, nullptr, TRUE);
    };
    layout();
    bool accepted = false;
    m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        if (msg == WM_DRAWITEM && wp == kPreview) {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            // Sizes are those of a 96-DPI display, scaled to the window's.
            const win::layout::Metrics mm = m.Metrics();
            // A checkerboard of 8 x 8 cells, white in the top-left corner.
            HBRUSH silver = CreateSolidBrush(RGB(192, 192, 192));
            FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // The cells are laid out in 96-DPI units and scaled by Px. Rows where y / 8 is even
            // start at x = 8 and odd rows start at 0, stepping 16, so row 0 gets silver at 8, 24,
            // ... and row 8 at 0, 16, ..., which leaves the top-left cell white.
            for (int y = 0; y < kPreviewBoxHeight; y += 8)
                for (int x = (y / 8) % 2 ? 0 : 8; x < kPreviewBoxWidth; x += 16) {
                    RECT c{mm.Px(x), mm.Px(y), mm.Px(x + 8), mm.Px(y + 8)};
                    FillRect(di->hDC, &c, silver);
                }
            DeleteObject(silver);
            if (!shown.Empty()) {
                // A stretched picture takes the whole area the layout gives; otherwise it keeps
                // its own size. Either way it is centred, so a 50-wide picture in a 200-wide area
                // starts at left + 75.
                PreviewArea a = LayPreview(shown.Width(), shown.Height());
                int pw = a.stretched ? a.width : shown.Width();
                int ph = a.stretched ? a.height : shown.Height();
                int x = a.left + (a.width - pw) / 2, y = a.top + (a.height - ph) / 2;
                RECT dst{mm.Px(x), mm.Px(y), mm.Px(x + pw), mm.Px(y + ph)};
                shown.Draw(di->hDC, dst);
            }
            // Marked handled so the defaults do not run; the draw is complete.
            handled = true;
            return TRUE;
        }
        // Other messages fall through to Modal's close and Cancel handling.
        if (msg != WM_COMMAND)
            return 0;
        switch (LOWORD(wp)) {
        case kLoad: {
            std::string file;
            if (win::UI().PickFile(false, kPictureFilter, "", file)) {
                // Only a successful read marks a change; on failure an error is shown and modified
                // keeps its previous value.
                if (model::ReadPictureFile(file, copy)) {
                    modified = true;
                    decode();
                    layout();
                } else {
                    win::UI().Show("The picture \"" + file + "\" could not be loaded.", "Error",
                                   mb::kOk | mb::kIconError);
                }
            }
            handled = true;
            break;
        }
        case kSave: {
            SaveFormat f = SaveFormatOf(copy.Class);
            std::string file;
            // Save writes the picture only when there is one, under the filter and extension of
            // its class.
            if (!copy.Empty() && win::UI().PickFile(true, f.filter, f.extension, file)) {
                FileStream out;
                if (!out.Open(file, FileStream::Mode::Create))
                    win::UI().Show("The picture could not be saved to \"" + file + "\".", "Error",
                                   mb::kOk | mb::kIconError);
                else
                    out.WriteExact(copy.Bytes.data(), copy.Bytes.size());
            }
            handled = true;
            break;
        }
        case kClear:
            // Clearing counts as a change, so OK then hands back an empty picture.
            copy.Clear();
            modified = true;
            decode();
            layout();
            handled = true;
            break;
        case IDOK:
            handled = true;
            // Only a changed picture that is not empty is tested. When the test fails, the break
            // without End keeps the dialog open for another choice.
            if (modified && !copy.Empty() && !RoundTrips(copy)) {
                win::UI().Show("The image data is invalid.", "Information",
                               mb::kOk | mb::kIconInformation);
                break;
            }
            // A palette PNG is kept as truecolour with alpha.
            if (modified)
                ConvertPalettePng(copy);
            // Set before End, because the check after Run tells an OK apart from Cancel and the
            // close box.
            accepted = true;
            m.End(true);
            break;
        default:
            break;
        }
        return 0;
    });
    // Cancel, the close box, and OK without a change all leave the caller's picture as it was.
    if (!accepted || !modified)
        return false;
    picture = copy;
    return true;
}

// ------------------------------------------------------------ rich text

namespace {

// The cookie points at the source string and the read offset. Each call copies up to count bytes
// and advances the offset, and a call that copies 0 bytes ends the input. For example, 10000 bytes
// read 4096 at a time arrive as 4096, 4096, 1808 and then 0.
DWORD CALLBACK ReadFromString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    auto* src = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
    size_t left = src->first->size() - src->second;
    size_t n = std::min(left, static_cast<size_t>(count));
    memcpy(buffer, src->first->data() + src->second, n);
    src->second += n;
    *done = static_cast<LONG>(n);
    return 0;
}

// Appends each chunk the control writes; returning 0 lets the stream go on.
DWORD CALLBACK WriteToString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer),
                                                   static_cast<size_t>(count));
    *done = count;
    return 0;
}

// With rtf false, the bytes load as plain text instead of being parsed as Rich Text Format.
void LoadRich(HWND edit, const std::string& bytes, bool rtf) {
    std::pair<const std::string*, size_t> src{&bytes, 0};
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&src);
    es.pfnCallback = ReadFromString;
    SendMessageW(edit, EM_STREAMIN, rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&es));
}

std::string SaveRich(HWND edit) {
    std::string out;
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
    es.pfnCallback = WriteToString;
    // Always writes Rich Text Format, whatever the text was loaded as.
    SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    return out;
}

} // namespace

namespace {
// Face names that begin with "@" are left out. Returning 1 keeps the enumeration going, and names
// reported more than once are removed by the sort and unique below.
int CALLBACK AddFontName(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM list) {
    auto* names = reinterpret_cast<std::vector<std::wstring>*>(list);
    if (lf->lfFaceName[0] != L'@')
        names->push_back(lf->lfFaceName);
    return 1;
}
} // namespace

bool EditRichText(HWND owner, std::string& document) {
    // Control ids follow one another from 501, so kLeft..kRight is an unbroken range for
    // CheckRadioButton.
    enum : int {
        kEdit = 501,
        kLoad,
        kSave,
        kClear,
        kBold,
        kItalic,
        kUnderline,
        kNote,
        kFontName,
        kFontSize,
        kSizeSpin,
        kColor,
        kLeft,
        kCenter,
        kRight,
        kBullets,
        kNew,
        kCut,
        kCopy,
        kPaste,
        kUndo,
    };
    // Loaded once per process, which makes the rich edit window class available; when it cannot be
    // loaded, the editor returns false without opening.
    static HMODULE lib = LoadLibraryW(L"riched20.dll");
    if (!lib)
        return false;
    Modal m("Rich Editor", true);
    HWND w = m.Handle();
    HWND names = MakeChild(w, WC_COMBOBOXW, "",
                           WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, kFontName);
    // One screen device context serves both the font enumeration and the vertical DPI used for the
    // default size.
    HDC dc = GetDC(nullptr);
    std::vector<std::wstring> faces;
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, AddFontName, reinterpret_cast<LPARAM>(&faces), 0);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    std::sort(faces.begin(), faces.end());
    // std::unique removes only adjacent duplicates, which the sort above provides.
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    for (const auto& f : faces)
        SendMessageW(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    HWND sizeBox = MakeChild(w, L"EDIT", "", WS_TABSTOP | ES_NUMBER, WS_EX_CLIENTEDGE, kFontSize);
    // UDS_SETBUDDYINT makes the arrows write their number into the size box, which then sends
    // EN_CHANGE like typing does.
    HWND spin = MakeChild(w, UPDOWN_CLASSW, "", UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, kSizeSpin);
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(sizeBox), 0);
    // 1638 points is 32760 twips (1638 × 20), the most the rich text's twips hold in this code.
    SendMessageW(spin, UDM_SETRANGE32, 1, 1638);
    HWND colorButton = MakeChild(w, L"BUTTON", "Font Color", WS_TABSTOP, 0, kColor);
    // Push-like check boxes and radio buttons; WS_GROUP on "Align Left" starts the group of three
    // alignment buttons, and WS_GROUP on "Bullets" starts a new group, which closes the alignment
    // group.
    const struct {
        int id;
        const char* text;
        DWORD style;
    } tools[] = {
        {kBold, "Bold", BS_AUTOCHECKBOX | BS_PUSHLIKE},
        {kItalic, "Italic", BS_AUTOCHECKBOX | BS_PUSHLIKE},
        {kUnderline, "Underline", BS_AUTOCHECKBOX | BS_PUSHLIKE},
        {kLeft, "Align Left", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP},
        {kCenter, "Center", BS_AUTORADIOBUTTON | BS_PUSHLIKE},
        {kRight, "Align Right", BS_AUTORADIOBUTTON | BS_PUSHLIKE},
        {kBullets, "Bullets", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP},
    };
    std::vector<win::layout::Item> toolRow;
    for (const auto& t : tools)
        toolRow.push_back(
            win::layout::Item(MakeChild(w, L"BUTTON", t.text, WS_TABSTOP | t.style, 0, t.id))
                .MinDlu(30, 14));
    const struct {
        int id;
        const char* text;
    } commands[] = {
        {kNew, "Clear"}, {kCut, "Cut"}, {kCopy, "Copy"}, {kPaste, "Paste"}, {kUndo, "Undo"}};
    std::vector<win::layout::Item> commandRow;
    for (const auto& c : commands)
        commandRow.push_back(MakeChild(w, L"BUTTON", c.text, WS_TABSTOP, 0, c.id));
    HWND edit = MakeChild(w, RICHEDIT_CLASSW, "",
                          WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN |
                              ES_AUTOVSCROLL,
                          WS_EX_CLIENTEDGE, kEdit);
    HWND note = MakeChild(w, L"STATIC", "Font properties apply to the selected text.", 0, 0, kNote);
    std::vector<win::layout::Item> side{win::layout::Item(note).Wrap(16), win::layout::Stretch()};
    const std::pair<const char*, int> sideButtons[] = {{"&OK", IDOK},
                                                       {"&Cancel", IDCANCEL},
                                                       {"&Load...", kLoad},
                                                       {"&Save As...", kSave},
                                                       {"Clear", kClear}};
    for (auto [text, id] : sideButtons)
        side.push_back(
            win::layout::Item(MakeChild(w, L"BUTTON", text,
                                        WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0), 0, id))
                .GrowX());
    // The text keeps 6 pixels (at 96 DPI) from the left and right edges of
    // the box, wherever the layout puts it.
    win::layout::Options options;
    // Runs after each layout with the window's metrics, so the 6-pixel insets are recomputed from
    // the box's new client rectangle and current DPI.
    options.changed = [edit](const win::layout::Metrics& mm) {
        RECT fr;
        GetClientRect(edit, &fr);
        fr.left += mm.Px(6);
        fr.right -= mm.Px(6);
        SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&fr));
    };
    using win::layout::Item;
    // It opens at 660 x 400 (at 96 DPI) where the screen has the room, and
    // the text takes what the window gains.
    options.resizable = true;
    options.openClient = SIZE{660, 400};
    m.Arrange(
        Column({Row({Item(names).Chars(24), Row({Item(sizeBox).Chars(4), spin}, 0), colorButton}),
                Row(std::move(toolRow), 2), Row(std::move(commandRow), 2),
                Row({Item(edit).Chars(50).Lines(10).Grow(), Column(std::move(side))}).GrowY()}),
        options);
    // New text gets MS Sans Serif at the size an 11-pixel font has here.
    CHARFORMAT2W base{};
    base.cbSize = sizeof base;
    base.dwMask = CFM_FACE | CFM_SIZE;
    wcscpy(base.szFaceName, L"MS Sans Serif");
    // Points are 11 pixels × 72 / dpi, and twips are points × 20: at 96 DPI MulDiv gives 8 points
    // (8.25 rounded), so 160 twips.
    base.yHeight = MulDiv(11, 72, dpi) * 20;
    // SCF_DEFAULT sets the format that text with no format of its own takes.
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&base));
    // Asks the control for selection-change notifications, which keep the toolbar in step with the
    // caret.
    SendMessageW(edit, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    LoadRich(edit, document, true);
    // Cleared after loading, so the load alone never counts as a change.
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);

    // True while showState sets the toolbar; WM_COMMAND notifications it causes, such as the size
    // box's EN_CHANGE when the spin is set, are ignored then so they are not applied back to the
    // text.
    bool filling = false;
    // The attributes the toolbar sets: the selection's, or with nothing
    // selected those the next typed characters take.
    auto apply = [&](CHARFORMAT2W& cf) {
        // Every format change marks the text modified, so OK treats formatting alone as a change.
        SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
    };
    auto showState = [&] {
        filling = true;
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        CheckDlgButton(m.Handle(), kBold, (cf.dwEffects & CFE_BOLD) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m.Handle(), kItalic,
                       (cf.dwEffects & CFE_ITALIC) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m.Handle(), kUnderline,
                       (cf.dwEffects & CFE_UNDERLINE) ? BST_CHECKED : BST_UNCHECKED);
        // Twips to points: 240 twips shows as 12.
        SendMessageW(spin, UDM_SETPOS32, 0, cf.yHeight / 20);
        SendMessageW(names, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(cf.szFaceName));
        PARAFORMAT2 pf{};
        pf.cbSize = sizeof pf;
        SendMessageW(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
        CheckRadioButton(m.Handle(), kLeft, kRight,
                         pf.wAlignment == PFA_CENTER  ? kCenter
                         : pf.wAlignment == PFA_RIGHT ? kRight
                                                      : kLeft);
        CheckDlgButton(m.Handle(), kBullets, pf.wNumbering ? BST_CHECKED : BST_UNCHECKED);
        // Undo is enabled only while the control has something to undo; this runs again after
        // every selection change.
        EnableWindow(m.Item(kUndo), SendMessageW(edit, EM_CANUNDO, 0, 0) != 0);
        filling = false;
    };
    showState();
    bool accepted = false;
    m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == EN_SELCHANGE) {
            showState();
            handled = true;
            return 0;
        }
        // Commands are ignored while showState is filling the controls.
        if (msg != WM_COMMAND || filling)
            return 0;
        int id = LOWORD(wp), code = HIWORD(wp);
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        switch (id) {
        case kBold:
        case kItalic:
        case kUnderline: {
            DWORD effect = id == kBold ? CFE_BOLD : id == kItalic ? CFE_ITALIC : CFE_UNDERLINE;
            cf.dwMask = id == kBold ? CFM_BOLD : id == kItalic ? CFM_ITALIC : CFM_UNDERLINE;
            // Auto buttons have already toggled, so the new check state decides: checking Bold
            // sends CFE_BOLD under CFM_BOLD, and the other effects stay as they are.
            cf.dwEffects = IsDlgButtonChecked(m.Handle(), id) ? effect : 0;
            apply(cf);
            break;
        }
        case kFontName:
            if (code == CBN_SELCHANGE) {
                int i = static_cast<int>(SendMessageW(names, CB_GETCURSEL, 0, 0));
                // A name shorter than LF_FACESIZE fits szFaceName with its terminator; a longer
                // one is not applied.
                if (i >= 0 && SendMessageW(names, CB_GETLBTEXTLEN, i, 0) < LF_FACESIZE) {
                    cf.dwMask = CFM_FACE;
                    SendMessageW(names, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(cf.szFaceName));
                    apply(cf);
                }
            }
            break;
        case kFontSize:
            if (code == EN_CHANGE) {
                std::string t = m.Text(kFontSize);
                // Points up to what the rich text's twips hold.
                int size = 0;
                // Text that does not parse, or that gives 0, leaves the size as it is.
                if (ParseClamped(t, 0, 1638, size) && size > 0) {
                    cf.dwMask = CFM_SIZE;
                    cf.yHeight = size * 20;
                    apply(cf);
                }
            }
            break;
        case kColor: {
            CHARFORMAT2W now{};
            now.cbSize = sizeof now;
            SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&now));
            // The selection's current colour is the picker's starting choice.
            auto color = static_cast<int32_t>(now.crTextColor);
            if (win::UI().PickColor(color)) {
                cf.dwMask = CFM_COLOR;
                cf.crTextColor = static_cast<COLORREF>(color);
                apply(cf);
            }
            break;
        }
        case kLeft:
        case kCenter:
        case kRight:
        case kBullets: {
            PARAFORMAT2 pf{};
            pf.cbSize = sizeof pf;
            if (id == kBullets) {
                pf.dwMask = PFM_NUMBERING;
                pf.wNumbering = IsDlgButtonChecked(m.Handle(), kBullets) ? PFN_BULLET : 0;
            } else {
                pf.dwMask = PFM_ALIGNMENT;
                pf.wAlignment = id == kCenter ? PFA_CENTER : id == kRight ? PFA_RIGHT : PFA_LEFT;
            }
            // Applies the paragraph change to the paragraphs of the selection and marks the text
            // modified, like the character formats.
            SendMessageW(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
            SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
            break;
        }
        case kCut:
            SendMessageW(edit, WM_CUT, 0, 0);
            break;
        case kCopy:
            SendMessageW(edit, WM_COPY, 0, 0);
            break;
        case kPaste:
            SendMessageW(edit, WM_PASTE, 0, 0);
            break;
        case kUndo:
            SendMessageW(edit, EM_UNDO, 0, 0);
            break;
        case kNew:
        case kClear:
            // "Clear" in the command row and "Clear" at the side both empty the text and set the
            // modified mark explicitly.
            SetWindowTextW(edit, L"");
            SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
            break;
        case kLoad: {
            std::string file;
            if (win::UI().PickFile(false, "Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt",
                                   "", file)) {
                std::vector<uint8_t> bytes;
                // The read is limited to 1 << 26 bytes (64 MiB); if the read fails, nothing
                // changes.
                if (fsys::ReadFileBytes(file, 1 << 26, bytes)) {
                    std::string text(bytes.begin(), bytes.end());
                    // The text is parsed as Rich Text Format when it starts with "{\rtf" (rfind at
                    // 0 tests the start), otherwise it loads as plain text; either way it replaces
                    // the whole text.
                    LoadRich(edit, text, text.rfind("{\\rtf", 0) == 0);
                    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
                }
            }
            break;
        }
        case kSave: {
            std::string file;
            if (win::UI().PickFile(true, "Rich Text Files (*.rtf)|*.rtf", "rtf", file)) {
                std::string out = SaveRich(edit);
                FileStream f;
                if (f.Open(file, FileStream::Mode::Create))
                    f.WriteExact(out.data(), out.size());
            }
            break;
        }
        case IDOK:
            // OK always closes, but it accepts only when the control reports a change.
            accepted = SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0;
            m.End(true);
            break;
        default:
            return 0;
        }
        handled = true;
        return 0;
    });
    if (!accepted)
        return false;
    // The control writes its own Rich Text Format, so even a modified text can come out byte-equal
    // to document; that case returns false as well.
    std::string out = SaveRich(edit);
    if (out == document)
        return false;
    document = out;
    return true;
}

} // namespace orv::editor::dialogs
