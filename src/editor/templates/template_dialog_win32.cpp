#include "editor/templates/template_dialog.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "editor/icons_win32.h"
#include "editor/templates/template_files.h"
#include "gfx/stretch.h"
#include "model/page_template.h"
#include "player/actions.h"
#include "player/autorunform.h"
#include "player/context.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/layout.h"
#include "win/modal.h"
#include "win/snapshot.h"
#include "win/window_self.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orv::editor {

namespace {

constexpr const wchar_t* kClass = L"OrvexaTemplateForm";

enum : int { kIdTabs = 100, kIdList, kIdPreview, kIdAdd };

// The thumbnails' cells around the previews, in pixels of a 96-DPI
// display; the caption's lines under each come from the font.
constexpr int kCellMarginX = 20, kCellMarginY = 8;
// Thumbnails seen at once: four to a row, two rows.
constexpr int kCellsAcross = 4, kRowsDown = 2;

// A template's preview for a thumbnail of width x height: the part of it a
// thumbnail at 96 DPI shows (its top left, the preview's own size at most)
// scaled by the same factor, enlarged smoothly between its pixels. The
// stored previews are pictures of that one size; the pages themselves are
// not drawn again here.
gfx::Image ScaledPreview(const gfx::Image& preview, int width, int height) {
    const int w = std::min(preview.width, model::kPagePreviewWidth);
    const int h = std::min(preview.height, model::kPagePreviewHeight);
    if (width == model::kPagePreviewWidth || w <= 0 || h <= 0)
        return preview;
    gfx::Image out;
    out.width = std::max(1, MulDiv(w, width, model::kPagePreviewWidth));
    out.height = std::max(1, MulDiv(h, height, model::kPagePreviewHeight));
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0xFFFFFFFFu);
    const gfx::StretchFilter filter = width > model::kPagePreviewWidth
                                          ? gfx::StretchFilter::Bilinear
                                          : gfx::StretchFilter::Smooth;
    gfx::StretchDraw(out, gfx::Rect{0, 0, out.width, out.height}, preview, gfx::Rect{0, 0, w, h},
                     filter, false);
    return out;
}

class TemplateWindow {
public:
    TemplateWindow(bool manage, std::string root, const PageTemplateHooks& hooks)
        : manage_(manage), root_(std::move(root)), hooks_(hooks) {}
    ~TemplateWindow() {
        if (thumbs_)
            ImageList_Destroy(thumbs_);
        if (tabImages_)
            ImageList_Destroy(tabImages_);
    }

    std::string Run(HWND owner, int firstGroup) {
        win::layout::RegisterDialogClass(kClass, Proc);
        if (!Create(owner))
            return {};
        groups_ = TemplateGroups(root_);
        for (size_t i = 0; i < groups_.size(); ++i) {
            std::wstring caption = win::Widen(groups_[i]);
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = caption.data();
            item.iImage = 0;
            TabCtrl_InsertItem(tabs_, static_cast<int>(i), &item);
        }
        // The row of tabs now has its height: the list goes below it.
        win::layout::Relayout(hwnd_);
        // With fewer groups than asked for, no tab is active and the list
        // stays empty until the user picks one.
        if (firstGroup >= 0 && firstGroup < static_cast<int>(groups_.size())) {
            TabCtrl_SetCurSel(tabs_, firstGroup);
            Fill();
        } else {
            TabCtrl_SetCurSel(tabs_, -1);
            UpdateButtons();
        }
        RunModal(owner);
        std::string result;
        if (!manage_ && accepted_)
            result = chosen_;
        return result;
    }

private:
    HWND Add(const wchar_t* cls, const std::string& text, DWORD style, int id, DWORD exStyle = 0) {
        return win::layout::MakeChild(hwnd_, cls, text, style, exStyle, id);
    }

    bool Create(HWND owner) {
        namespace lay = win::layout;
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
        DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
        hwnd_ = CreateWindowExW(exStyle, kClass, win::Widen(kPageTemplatesCaption).c_str(), style,
                                0, 0, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
        if (!hwnd_)
            return false;
        const lay::Metrics m = lay::Prepare(hwnd_);

        tabs_ = Add(WC_TABCONTROLW, "", WS_TABSTOP | WS_CLIPSIBLINGS, kIdTabs);
        list_ = Add(WC_LISTVIEWW, "",
                    WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE,
                    kIdList, WS_EX_CLIENTEDGE);
        ListView_SetExtendedListViewStyle(list_, LVS_EX_DOUBLEBUFFER);
        ListView_SetBkColor(list_, RGB(255, 255, 255));
        ListView_SetTextBkColor(list_, RGB(255, 255, 255));
        MakeImages(m);
        // The list lies over the tab's page area, above the tab control.
        SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

        ok_ = Add(L"BUTTON", manage_ ? "&Close" : "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
        cancel_ = Add(L"BUTTON", "&Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
        preview_ = Add(L"BUTTON", "&Preview", WS_TABSTOP | BS_PUSHBUTTON, kIdPreview);
        add_ = Add(L"BUTTON", "&Add", WS_TABSTOP | BS_PUSHBUTTON, kIdAdd);
        ShowWindow(manage_ ? cancel_ : add_, SW_HIDE);

        // The list's room: the cells seen at once and a scroll bar, in
        // pixels of a 96-DPI display (the captions' lines from the font).
        const int textLines = MulDiv(2 * m.charHeight, 96, m.dpi);
        const int listWidth =
            kCellsAcross * (model::kPagePreviewWidth + kCellMarginX) + kCellMarginX + 8;
        const int listHeight =
            kRowsDown * (model::kPagePreviewHeight + kCellMarginY + textLines) + kCellMarginY;
        // Rows of tabs take about a line and a half of the font; the list
        // is then placed exactly in the tab's page area.
        lay::Item tabPage = lay::Column(
            {lay::Gap(14),
             lay::Row({lay::Gap(3), lay::Item(list_).Px(listWidth, listHeight).Grow(), lay::Gap(3)},
                      0)
                 .Grow(),
             lay::Gap(3)},
            0);
        // The visible buttons from the top, level with the page area, in
        // the order OK, Cancel, Preview, Add, all as wide as the widest.
        lay::Item buttons =
            lay::Column({lay::Gap(14), lay::Item(ok_).GrowX(), lay::Item(cancel_).GrowX(),
                         lay::Item(preview_).GrowX(), lay::Item(add_).GrowX()},
                        3);
        lay::Options options;
        options.resizable = true;
        options.changed = [this](const lay::Metrics& now) { Follow(now); };
        lay::Attach(hwnd_,
                    lay::Row({lay::Stack({lay::Item(tabs_).Grow(), tabPage}).Grow(), buttons}, 6),
                    options);
        lay::CenterOn(hwnd_, owner);
        return true;
    }

    // The tab's glyph and the thumbnails at the window's resolution; the
    // cells hold a thumbnail and two lines of its caption in the font.
    void MakeImages(const win::layout::Metrics& m) {
        if (tabImages_)
            ImageList_Destroy(tabImages_);
        tabImages_ = MakeGlyphImages({Glyph::Group}, m.Px(16));
        TabCtrl_SetImageList(tabs_, tabImages_);
        HIMAGELIST old = thumbs_;
        thumbs_ = ImageList_Create(m.Px(model::kPagePreviewWidth), m.Px(model::kPagePreviewHeight),
                                   ILC_COLOR32, 8, 8);
        ListView_SetImageList(list_, thumbs_, LVSIL_NORMAL);
        if (old)
            ImageList_Destroy(old);
        ListView_SetIconSpacing(list_, m.Px(model::kPagePreviewWidth + kCellMarginX),
                                m.Px(model::kPagePreviewHeight + kCellMarginY) + 2 * m.charHeight +
                                    m.Px(kCellMarginY));
        imagesDpi_ = m.dpi;
    }

    // After each layout: the list fills the tab's page area; at a new
    // resolution the pictures are made again at it and the group listed
    // again with them.
    void Follow(const win::layout::Metrics& m) {
        if (m.dpi != imagesDpi_) {
            MakeImages(m);
            if (!GroupFolder().empty())
                Fill();
        }
        RECT page{};
        GetWindowRect(tabs_, &page);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&page), 2);
        TabCtrl_AdjustRect(tabs_, FALSE, &page);
        MoveWindow(list_, page.left, page.top,
                   std::max(1, static_cast<int>(page.right - page.left)),
                   std::max(1, static_cast<int>(page.bottom - page.top)), TRUE);
    }

    std::string GroupFolder() const {
        int tab = TabCtrl_GetCurSel(tabs_);
        if (tab < 0 || tab >= static_cast<int>(groups_.size()))
            return {};
        return fsys::Join(root_, groups_[static_cast<size_t>(tab)]);
    }

    // Lists the active group's templates whose preview can be read.
    void Fill() {
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
        ListView_DeleteAllItems(list_);
        ImageList_RemoveAll(thumbs_);
        std::string folder = GroupFolder();
        for (const auto& name : TemplateFiles(folder)) {
            gfx::Image preview;
            if (!model::LoadPageTemplatePreview(fsys::Join(folder, name), preview))
                continue;
            int w = 0, h = 0;
            ImageList_GetIconSize(thumbs_, &w, &h);
            AddTemplateItem(list_, thumbs_, name, ScaledPreview(preview, w, h), w, h);
        }
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, TRUE);
        SetCursor(old);
        UpdateButtons();
        Snapshot();
    }

    int SelectedItem() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }

    std::string ItemCaption(int item) const {
        wchar_t text[MAX_PATH] = {};
        ListView_GetItemText(list_, item, 0, text, MAX_PATH);
        return win::Narrow(text);
    }

    void UpdateButtons() {
        bool selected = SelectedItem() >= 0;
        EnableWindow(preview_, selected && hooks_.context);
        if (!manage_)
            EnableWindow(ok_, selected);
        EnableWindow(add_, manage_ && hooks_.currentPage && !GroupFolder().empty());
    }

    void Accept() {
        int item = SelectedItem();
        if (!manage_ && item < 0)
            return;
        if (!manage_) {
            int tab = TabCtrl_GetCurSel(tabs_);
            chosen_ =
                ChosenTemplatePath(root_, groups_[static_cast<size_t>(tab)], ItemCaption(item));
        }
        End(true);
    }

    void Preview() {
        int item = SelectedItem();
        std::string folder = GroupFolder();
        if (item < 0 || folder.empty() || !hooks_.context)
            return;
        // The template's page is read as a page of its own, under the
        // preview's caption, and run by the player.
        model::TPageRecord page;
        page.Caption = kPageTemplatePreviewCaption;
        if (!model::LoadPageTemplate(fsys::Join(folder, ItemCaption(item)), page, win::UI()))
            return;
        MemoryStream m;
        if (!model::WritePageRecord(m, page, win::UI()))
            return;
        m.Seek(0);
        player::PlayerContext& ctx = *hooks_.context;
        ctx.previewFlag = true;
        player::TAutoRunForm::RunPreview(ctx, m, -1);
        for (int channel = 0; channel < 3; ++channel)
            player::Platform().StopSound(channel);
        ctx.exitRequested = false;
        ctx.previewFlag = false;
        SetForegroundWindow(hwnd_);
    }

    void AddCurrentPage() {
        std::string folder = GroupFolder();
        if (!manage_ || !hooks_.currentPage || folder.empty())
            return;
        if (win::UI().Show("Add current page as a template, continue?", "Confirm",
                           mb::kYesNo | mb::kIconQuestion) != answer::kYes)
            return;
        std::vector<uint8_t> record;
        gfx::Image thumbnail;
        if (!hooks_.currentPage(record, thumbnail))
            return;
        std::string name;
        bool added = AddPageTemplate(folder, record, thumbnail, win::UI(), name);
        Fill();
        if (!added)
            return;
        std::wstring caption = win::Widen(name);
        LVFINDINFOW find{};
        find.flags = LVFI_STRING;
        find.psz = caption.c_str();
        int item = static_cast<int>(SendMessageW(list_, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(&find)));
        if (item >= 0) {
            ListView_SetItemState(list_, item, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(list_, item, FALSE);
        }
        UpdateButtons();
    }

    void Command(int id) {
        switch (id) {
        case IDOK:
            Accept();
            break;
        case IDCANCEL:
            // Escape: the close button in management mode, Cancel otherwise.
            End(manage_);
            break;
        case kIdPreview:
            Preview();
            break;
        case kIdAdd:
            AddCurrentPage();
            break;
        default:
            break;
        }
    }

    bool Notify(const NMHDR& hdr) {
        if (hdr.hwndFrom == tabs_ && hdr.code == TCN_SELCHANGE) {
            Fill();
            return true;
        }
        if (hdr.hwndFrom != list_)
            return false;
        if (hdr.code == LVN_ITEMCHANGED) {
            UpdateButtons();
            return true;
        }
        if (hdr.code == NM_DBLCLK && !manage_ && SelectedItem() >= 0) {
            SendMessageW(ok_, BM_CLICK, 0, 0);
            return true;
        }
        return false;
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = win::WindowSelf<TemplateWindow>(hwnd, msg, lp);
        if (msg == WM_NCDESTROY)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (!self || !self->tabs_)
            return DefWindowProcW(hwnd, msg, wp, lp);
        try {
            switch (msg) {
            case WM_COMMAND:
                self->Command(LOWORD(wp));
                return 0;
            case WM_NOTIFY:
                if (self->Notify(*reinterpret_cast<NMHDR*>(lp)))
                    return 0;
                break;
            case WM_CLOSE:
                self->End(self->manage_);
                return 0;
            default:
                break;
            }
        } catch (...) {
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    void RunModal(HWND owner) {
        win::RunModalLoop(
            hwnd_, owner, [this] { return done_; },
            [this] {
                UpdateWindow(hwnd_);
                SetFocus(list_);
                Snapshot();
            });
        DestroyWindow(hwnd_);
    }

    void End(bool accepted) {
        accepted_ = accepted;
        done_ = true;
        ShowWindow(hwnd_, SW_HIDE);
        PostMessageW(hwnd_, WM_NULL, 0, 0); // wakes the modal loop
    }

    // With ORVEXA_SNAPSHOT_DIR set, a picture of the window each time its
    // list has been filled while it shows, numbered over the whole run so
    // that later windows keep the pictures of earlier ones.
    void Snapshot() {
        static int shots = 0;
        if (!win::SnapshotDir().empty() && IsWindowVisible(hwnd_))
            win::WriteWindowSnapshot(hwnd_, "page-templates-" + std::to_string(++shots) + ".png");
    }

    bool manage_;
    std::string root_;
    const PageTemplateHooks& hooks_;
    std::vector<std::string> groups_;
    HWND hwnd_ = nullptr, tabs_ = nullptr, list_ = nullptr;
    HWND ok_ = nullptr, cancel_ = nullptr, preview_ = nullptr, add_ = nullptr;
    HIMAGELIST thumbs_ = nullptr, tabImages_ = nullptr;
    int imagesDpi_ = 0;
    std::string chosen_;
    bool done_ = false, accepted_ = false;
};

} // namespace

std::string ShowPageTemplates(HWND owner, bool manage, int firstGroup, const std::string& root,
                              const PageTemplateHooks& hooks) {
    TemplateWindow w(manage, root, hooks);
    return w.Run(owner, firstGroup);
}

} // namespace orv::editor
