// The picture editor and the rich text editor.
#include "base/fsys.h"
#include "base/stream.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/modal_win32.h"
#include "editor/dialogs/picture_layout.h"
#include "gfx/codecs.h"
#include "win/interact.h"

#include <richedit.h>

namespace orv::editor::dialogs {

namespace {

constexpr const char* kPictureFilter =
    "All (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;"
    "*.emf;*.wmf|Portable Network Graphics (*.png)|*.png|GIF Image (*.gif)|*.gif|JPEG Image File "
    "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

struct SaveFormat {
    const char* filter;
    const char* extension;
};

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
    RecordingReporter quiet;
    MemoryStream m;
    if (!model::WritePicture(m, p, quiet))
        return false;
    m.Seek(0);
    model::TPicture back;
    if (!model::ReadPicture(m, back, quiet) || !(back == p))
        return false;
    return back.Class == model::PictureClass::Metafile ||
           gfx::DecodePicture(model::PictureFormatOf(back.Class), back.Bytes.data(),
                              back.Bytes.size(), nullptr);
}

} // namespace

bool EditPicture(HWND owner, model::TPicture& picture) {
    constexpr int kPreview = 401, kLabel = 402, kLoad = 403, kSave = 404, kClear = 405;
    model::TPicture copy = picture;
    bool modified = false;
    gfx::Image decoded;
    auto decode = [&] {
        decoded = gfx::Image();
        if (!copy.Empty() && copy.Class != model::PictureClass::Metafile)
            gfx::DecodePicture(model::PictureFormatOf(copy.Class), copy.Bytes.data(),
                               copy.Bytes.size(), &decoded);
    };
    decode();
    Modal m("Image Editor", kPreviewBoxWidth + 120, kPreviewBoxHeight + 40);
    HWND preview = m.Add(L"STATIC", "", SS_OWNERDRAW, 8, 8, kPreviewBoxWidth, kPreviewBoxHeight,
                         kPreview, WS_EX_CLIENTEDGE);
    m.Add(L"STATIC", "", 0, 8, kPreviewBoxHeight + 14, kPreviewBoxWidth, 18, kLabel);
    int bx = kPreviewBoxWidth + 20;
    m.Add(L"BUTTON", "&Load...", WS_TABSTOP, bx, 8, 90, 24, kLoad);
    m.Add(L"BUTTON", "&Save As...", WS_TABSTOP, bx, 38, 90, 24, kSave);
    m.Add(L"BUTTON", "&Clear", WS_TABSTOP, bx, 68, 90, 24, kClear);
    m.Add(L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, bx, 200, 90, 24, IDOK);
    m.Add(L"BUTTON", "Cancel", WS_TABSTOP, bx, 230, 90, 24, IDCANCEL);
    auto layout = [&] {
        std::string label = "[None]";
        if (!copy.Empty())
            label = model::PictureDisplayName(copy) + "  [" + std::to_string(decoded.width) +
                    " X " + std::to_string(decoded.height) + "]";
        m.SetText(kLabel, label);
        EnableWindow(m.Item(kSave), !copy.Empty());
        EnableWindow(m.Item(kClear), !copy.Empty());
        InvalidateRect(preview, nullptr, TRUE);
    };
    layout();
    bool accepted = false;
    m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        if (msg == WM_DRAWITEM && wp == kPreview) {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            // A checkerboard of 8 x 8 cells, white in the top-left corner.
            HBRUSH silver = CreateSolidBrush(RGB(192, 192, 192));
            FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            for (int y = 0; y < kPreviewBoxHeight; y += 8)
                for (int x = (y / 8) % 2 ? 0 : 8; x < kPreviewBoxWidth; x += 16) {
                    RECT c{x, y, x + 8, y + 8};
                    FillRect(di->hDC, &c, silver);
                }
            DeleteObject(silver);
            if (!decoded.Empty()) {
                PreviewArea a = LayPreview(decoded.width, decoded.height);
                int w = a.stretched ? a.width : decoded.width;
                int h = a.stretched ? a.height : decoded.height;
                int x = a.left + (a.width - w) / 2, y = a.top + (a.height - h) / 2;
                BITMAPINFO bi{};
                bi.bmiHeader.biSize = sizeof bi.bmiHeader;
                bi.bmiHeader.biWidth = decoded.width;
                bi.bmiHeader.biHeight = -decoded.height;
                bi.bmiHeader.biPlanes = 1;
                bi.bmiHeader.biBitCount = 32;
                bi.bmiHeader.biCompression = BI_RGB;
                SetStretchBltMode(di->hDC, HALFTONE);
                StretchDIBits(di->hDC, x, y, w, h, 0, 0, decoded.width, decoded.height,
                              decoded.pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
            }
            handled = true;
            return TRUE;
        }
        if (msg != WM_COMMAND)
            return 0;
        switch (LOWORD(wp)) {
        case kLoad: {
            std::string file;
            if (win::UI().PickFile(false, kPictureFilter, "", file)) {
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
            copy.Clear();
            modified = true;
            decode();
            layout();
            handled = true;
            break;
        case IDOK:
            handled = true;
            if (modified && !copy.Empty() && !RoundTrips(copy)) {
                win::UI().Show("The image data is invalid.", "Information",
                               mb::kOk | mb::kIconInformation);
                break;
            }
            // A palette PNG is kept as truecolour with alpha.
            if (modified)
                ConvertPalettePng(copy);
            accepted = true;
            m.End(true);
            break;
        default:
            break;
        }
        return 0;
    });
    if (!accepted || !modified)
        return false;
    picture = copy;
    return true;
}

// ------------------------------------------------------------ rich text

namespace {

DWORD CALLBACK ReadFromString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    auto* src = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
    size_t left = src->first->size() - src->second;
    size_t n = std::min(left, static_cast<size_t>(count));
    memcpy(buffer, src->first->data() + src->second, n);
    src->second += n;
    *done = static_cast<LONG>(n);
    return 0;
}

DWORD CALLBACK WriteToString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer),
                                                   static_cast<size_t>(count));
    *done = count;
    return 0;
}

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
    SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    return out;
}

} // namespace

bool EditRichText(HWND owner, std::string& document) {
    constexpr int kEdit = 501, kLoad = 502, kSave = 503, kClear = 504, kBold = 505, kItalic = 506,
                  kUnderline = 507, kNote = 508;
    static HMODULE lib = LoadLibraryW(L"riched20.dll");
    if (!lib)
        return false;
    Modal m("Rich Editor", 560, 380);
    m.Add(L"BUTTON", "Bold", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 8, 8, 60, 24, kBold);
    m.Add(L"BUTTON", "Italic", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 72, 8, 60, 24, kItalic);
    m.Add(L"BUTTON", "Underline", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 136, 8, 70, 24,
          kUnderline);
    HWND edit =
        m.Add(RICHEDIT_CLASSW, "",
              WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
              8, 40, 440, 332, kEdit, WS_EX_CLIENTEDGE);
    m.Add(L"STATIC", "Font properties apply to the selected text.", 0, 456, 40, 96, 60, kNote);
    m.Add(L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 456, 220, 96, 24, IDOK);
    m.Add(L"BUTTON", "&Cancel", WS_TABSTOP, 456, 250, 96, 24, IDCANCEL);
    m.Add(L"BUTTON", "&Load...", WS_TABSTOP, 456, 280, 96, 24, kLoad);
    m.Add(L"BUTTON", "&Save As...", WS_TABSTOP, 456, 310, 96, 24, kSave);
    m.Add(L"BUTTON", "Clear", WS_TABSTOP, 456, 340, 96, 24, kClear);
    LoadRich(edit, document, true);
    SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    bool accepted = false;
    m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
        if (msg != WM_COMMAND)
            return 0;
        int id = LOWORD(wp);
        if (id == kBold || id == kItalic || id == kUnderline) {
            DWORD effect = id == kBold ? CFE_BOLD : id == kItalic ? CFE_ITALIC : CFE_UNDERLINE;
            CHARFORMAT2W cf{};
            cf.cbSize = sizeof cf;
            cf.dwMask = id == kBold ? CFM_BOLD : id == kItalic ? CFM_ITALIC : CFM_UNDERLINE;
            cf.dwEffects = IsDlgButtonChecked(m.Handle(), id) ? effect : 0;
            CHARRANGE sel{};
            SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
            SendMessageW(edit, EM_SETCHARFORMAT,
                         sel.cpMin == sel.cpMax ? SCF_DEFAULT : SCF_SELECTION,
                         reinterpret_cast<LPARAM>(&cf));
            SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
            handled = true;
        } else if (id == kClear) {
            SetWindowTextW(edit, L"");
            SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
            handled = true;
        } else if (id == kLoad) {
            std::string file;
            if (win::UI().PickFile(false, "Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt",
                                   "", file)) {
                std::vector<uint8_t> bytes;
                if (fsys::ReadFileBytes(file, 1 << 26, bytes)) {
                    std::string text(bytes.begin(), bytes.end());
                    LoadRich(edit, text, text.rfind("{\\rtf", 0) == 0);
                    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
                }
            }
            handled = true;
        } else if (id == kSave) {
            std::string file;
            if (win::UI().PickFile(true, "Rich Text Files (*.rtf)|*.rtf", "rtf", file)) {
                std::string out = SaveRich(edit);
                FileStream f;
                if (f.Open(file, FileStream::Mode::Create))
                    f.WriteExact(out.data(), out.size());
            }
            handled = true;
        } else if (id == IDOK) {
            accepted = SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0;
            m.End(true);
            handled = true;
        }
        return 0;
    });
    if (!accepted)
        return false;
    std::string out = SaveRich(edit);
    if (out == document)
        return false;
    document = out;
    return true;
}

} // namespace orv::editor::dialogs
