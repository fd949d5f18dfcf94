#include "editor/templates/template_dialog.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "editor/icons_win32.h"
#include "editor/templates/template_files.h"
#include "model/page_template.h"
#include "player/actions.h"
#include "player/autorunform.h"
#include "player/context.h"
#include "win/controls/surface.h"
#include "win/interact.h"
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

// The layout, in pixels: four thumbnails to a row, two rows seen at once.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 84, kButtonHeight = 26, kButtonGap = 6;
constexpr int kCellWidth = model::kPagePreviewWidth + 20;
constexpr int kCellHeight = model::kPagePreviewHeight + 34;
constexpr int kListWidth = 5 * kCellWidth + 28, kListHeight = 2 * kCellHeight + 14;

HFONT GuiFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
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
        Register();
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
        // With fewer groups than asked for, no tab is active and the list
        // stays empty until the user picks one.
        if (firstGroup >= 0 && firstGroup < static_cast<int>(groups_.size())) {
            TabCtrl_SetCurSel(tabs_, firstGroup);
            Fill();
        } else {
            TabCtrl_SetCurSel(tabs_, -1);
            UpdateButtons();
        }
        Layout();
        RunModal(owner);
        std::string result;
        if (!manage_ && accepted_)
            result = chosen_;
        return result;
    }

private:
    static void Register() {
        WNDCLASSW wc{};
        if (GetClassInfoW(GetModuleHandleW(nullptr), kClass, &wc))
            return;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);
    }

    HWND Add(const wchar_t* cls, const std::string& text, DWORD style, int id, DWORD exStyle = 0) {
        HWND c = CreateWindowExW(exStyle, cls, win::Widen(text).c_str(), WS_CHILD | style, 0, 0, 10,
                                 10, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), TRUE);
        return c;
    }

    bool Create(HWND owner) {
        // The list's size plus the tab's frame, and the button column.
        int clientW = kListWidth + 12 + 2 * kMargin + kButtonWidth + kMargin;
        int clientH = kListHeight + 36 + 2 * kMargin;
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
        DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
        RECT want{0, 0, clientW, clientH};
        AdjustWindowRectEx(&want, style, FALSE, exStyle);
        int ww = want.right - want.left, wh = want.bottom - want.top;
        minSize_ = {ww * 2 / 3, wh * 2 / 3};
        RECT o{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner)
            GetWindowRect(owner, &o);
        int x = std::max(0, static_cast<int>(o.left + (o.right - o.left - ww) / 2));
        int y = std::max(0, static_cast<int>(o.top + (o.bottom - o.top - wh) / 2));
        hwnd_ = CreateWindowExW(exStyle, kClass, win::Widen(kPageTemplatesCaption).c_str(), style,
                                x, y, ww, wh, owner, nullptr, GetModuleHandleW(nullptr), this);
        if (!hwnd_)
            return false;

        tabs_ = Add(WC_TABCONTROLW, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, kIdTabs);
        int iconSize = GetSystemMetrics(SM_CXSMICON);
        tabImages_ = MakeGlyphImages({Glyph::Group}, iconSize);
        TabCtrl_SetImageList(tabs_, tabImages_);

        list_ = Add(WC_LISTVIEWW, "",
                    WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                        LVS_AUTOARRANGE,
                    kIdList, WS_EX_CLIENTEDGE);
        ListView_SetExtendedListViewStyle(list_, LVS_EX_DOUBLEBUFFER);
        ListView_SetBkColor(list_, RGB(255, 255, 255));
        ListView_SetTextBkColor(list_, RGB(255, 255, 255));
        thumbs_ = ImageList_Create(model::kPagePreviewWidth, model::kPagePreviewHeight, ILC_COLOR32,
                                   8, 8);
        ListView_SetImageList(list_, thumbs_, LVSIL_NORMAL);
        ListView_SetIconSpacing(list_, kCellWidth, kCellHeight);
        // The list lies over the tab's page area, above the tab control.
        SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

        ok_ = Add(L"BUTTON", manage_ ? "&Close" : "&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                  IDOK);
        cancel_ = Add(L"BUTTON", "&Cancel", (manage_ ? 0 : WS_VISIBLE) | WS_TABSTOP | BS_PUSHBUTTON,
                      IDCANCEL);
        preview_ = Add(L"BUTTON", "&Preview", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kIdPreview);
        add_ =
            Add(L"BUTTON", "&Add", (manage_ ? WS_VISIBLE : 0) | WS_TABSTOP | BS_PUSHBUTTON, kIdAdd);
        return true;
    }

    void Layout() {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        int bx = rc.right - kMargin - kButtonWidth;
        int tabRight = bx - kMargin;
        MoveWindow(tabs_, kMargin, kMargin, std::max(1, tabRight - kMargin),
                   std::max(1, static_cast<int>(rc.bottom) - 2 * kMargin), TRUE);
        RECT page{};
        GetWindowRect(tabs_, &page);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&page), 2);
        TabCtrl_AdjustRect(tabs_, FALSE, &page);
        MoveWindow(list_, page.left, page.top,
                   std::max(1, static_cast<int>(page.right - page.left)),
                   std::max(1, static_cast<int>(page.bottom - page.top)), TRUE);
        // The visible buttons from the top, in the order OK, Cancel,
        // Preview, Add.
        int y = kMargin + 22;
        for (HWND b : {ok_, cancel_, preview_, add_}) {
            if (!(GetWindowLongW(b, GWL_STYLE) & WS_VISIBLE))
                continue;
            MoveWindow(b, bx, y, kButtonWidth, kButtonHeight, TRUE);
            y += kButtonHeight + kButtonGap;
        }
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
            AddTemplateItem(list_, thumbs_, name, preview, model::kPagePreviewWidth,
                            model::kPagePreviewHeight);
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
            case WM_SIZE:
                self->Layout();
                return 0;
            case WM_GETMINMAXINFO:
                reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = self->minSize_;
                return 0;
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
    POINT minSize_{};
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
