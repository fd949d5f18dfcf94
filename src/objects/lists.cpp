// The ListBox, DropDownList, ListView, TreeView and the shell views kinds:
// their registration and the pieces they share.
#include "objects/lists.h"

#include "base/path.h"
#include "gfx/list_layout.h"
#include "win/controls/textruns.h"
#include "win/interact.h"

#include <windowsx.h>

#include <algorithm>

namespace orv::objects {

// Fills the rows, indexed by TAuObjectKind value, with one maker for each of the six list kinds.
void AddListKinds(KindRows& rows) {
    using K = TAuObjectKind;
    rows[static_cast<int>(K::ListBox)] = {&MakeKind<TAuListBox>};
    rows[static_cast<int>(K::DropDownList)] = {&MakeKind<TAuDropDownList>};
    rows[static_cast<int>(K::ListView)] = {&MakeKind<TAuListView>};
    rows[static_cast<int>(K::TreeView)] = {&MakeKind<TAuTreeView>};
    rows[static_cast<int>(K::ShellListView)] = {&MakeKind<TAuShellListView>};
    rows[static_cast<int>(K::ShellTreeView)] = {&MakeKind<TAuShellTreeView>};
}

// ---------------------------------------------------------------- icons

void ListIcons::Load(const std::vector<model::TListBoxItem>& items) {
    // Rebuilt from scratch with one entry per item, even when its icon fails to load, so entry i
    // always matches item i.
    icons_.clear();
    icons_.reserve(items.size());
    for (const model::TListBoxItem& item : items) {
        auto pic = std::make_unique<win::Picture>();
        // Only bitmap icons are passed through gfx::KeyOutBottomLeft; other picture classes are
        // kept as assigned.
        if (pic->Assign(item.Icon) && item.Icon.Class == model::PictureClass::Bitmap)
            pic->AssignImage(gfx::KeyOutBottomLeft(pic->Pixels()));
        icons_.push_back(std::move(pic));
    }
}

const win::Picture* ListIcons::At(size_t index) const {
    // Returns null past the end or for an empty picture, so the caller draws no icon.
    if (index >= icons_.size() || icons_[index]->Empty())
        return nullptr;
    return icons_[index].get();
}

namespace {
constexpr int32_t kMaxIconSide = 256;
} // namespace

IconCell IconCellFor(int32_t iconWidth, int32_t iconHeight) {
    // Each side is clamped to 1..256, so (0, 300) gives a 1 by 256 cell.
    return IconCell{std::clamp<int32_t>(iconWidth, 1, kMaxIconSide),
                    std::clamp<int32_t>(iconHeight, 1, kMaxIconSide)};
}

IconCell IconCellOf(HIMAGELIST list) {
    IconCell cell;
    // The cell keeps its default sizes when there is no list.
    if (list)
        ImageList_GetIconSize(list, &cell.width, &cell.height);
    return cell;
}

void DrawListEntry(const DRAWITEMSTRUCT& dis, const std::vector<model::TListBoxItem>& items,
                   const ListIcons& icons, const ListEntryStyle& style) {
    // Returns at once for itemID -1, which is sent for an empty list, and for an ID past the
    // items, in case the control holds more entries than the record.
    if (dis.itemID == static_cast<UINT>(-1) || dis.itemID >= items.size())
        return;
    HDC dc = dis.hDC;
    const RECT& r = dis.rcItem;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    // 1. The entry in the current colours (the highlight when selected).
    const COLORREF back =
        selected ? GetSysColor(COLOR_HIGHLIGHT) : win::ResolveColor(style.backColor);
    SetDCBrushColor(dc, back);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    const model::TListBoxItem& item = items[dis.itemID];
    HFONT font = win::FontHandle(*style.font, style.scale);
    HGDIOBJ oldFont = SelectObject(dc, font);
    std::wstring text = win::Widen(item.Caption);
    SIZE extent{0, 0};
    if (!text.empty())
        extent = win::TextExtentFallback(dc, text);
    // Icon cell, text position and text clip are worked out from the item rectangle, the scaled
    // sizes and the measured text height.
    const gfx::ListEntryLayout l =
        gfx::LayoutListEntry(gfx::Rect{r.left, r.top, r.right, r.bottom}, style.itemHeight,
                             style.iconWidth, style.iconHeight, extent.cy);
    // 2. The icon, stretched into its cell.
    if (l.hasIcon)
        if (const win::Picture* icon = icons.At(dis.itemID)) {
            const RECT cell{l.icon.left, l.icon.top, l.icon.right, l.icon.bottom};
            // Clips to the item rectangle so a cell larger than the row cannot paint over its
            // neighbours; RestoreDC removes the clip again.
            int saved = SaveDC(dc);
            IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
            icon->Draw(dc, cell, style.scale);
            RestoreDC(dc, saved);
        }
    // 3 and 4. The caption, clipped right of the icon.
    if (!text.empty()) {
        const RECT clip{l.textClip.left, l.textClip.top, l.textClip.right, l.textClip.bottom};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : win::FontColor(*style.font));
        win::TextOutFallback(dc, l.textX, l.textY, text, ETO_CLIPPED, &clip);
    }
    // The old font is put back before the focus rectangle is drawn, leaving the DC as it came.
    SelectObject(dc, oldFont);
    // The focus rectangle is skipped when ODS_NOFOCUSRECT is set, so it shows only when keyboard
    // cues are on.
    if ((dis.itemState & ODS_FOCUS) && !(dis.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(dc, &r);
}

// ------------------------------------------------------------ shell roots

std::wstring ShellRootFolder(const std::string& project, const std::string& root) {
    // An empty root means the project folder itself. Empty is returned whenever the path is not an
    // existing directory.
    std::string folder = root.empty() ? project : MakeProjectPath(project, root);
    if (folder.empty())
        return {};
    std::wstring w = win::Widen(ExcludeTrailingBackslash(folder));
    const DWORD attr = GetFileAttributesW(w.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return w;
}

std::string ShellRootCaption(const std::string& root) {
    // Strips at most one leading and one trailing backslash. "\\Docs\\" gives "Docs", and "\\"
    // gives "CDROM".
    std::string s = root;
    if (!s.empty() && s.front() == '\\')
        s.erase(0, 1);
    if (!s.empty() && s.back() == '\\')
        s.pop_back();
    return s.empty() ? "CDROM" : s;
}

// ------------------------------------------------------ TAuViewControl

TAuViewControl::TAuViewControl(TAuObject& record) : TAuKind(record) {
    SetSize(kNewListSide, kNewListSide);
    // The control's click notification is the click.
    SetSynthesizeClick(false);
}

// Inside a handled press, release or key message (depth_ > 0) the call is queued; otherwise it
// runs now.
void TAuViewControl::Defer(std::function<void()> fn) {
    if (depth_ > 0)
        deferred_.push_back(std::move(fn));
    else
        fn();
}

void TAuViewControl::RunDeferred() {
    std::weak_ptr<char> life = LifeToken();
    // The queue is run in FIFO order, and each call is moved out before it runs. The life token
    // stops the loop once a call has destroyed the control.
    while (!deferred_.empty() && !life.expired()) {
        std::function<void()> fn = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        fn();
    }
}

// While the base handler processes WM_LBUTTONUP, the mouse-up is stored. HandleMessage raises it
// after the deferred click, so OnClick comes first.
void TAuViewControl::DoMouseUp(const win::MouseArgs& args) {
    if (holdRelease_) {
        // Raised after the click the release may still bring.
        held_ = args;
        heldRelease_ = true;
        return;
    }
    TAuKind::DoMouseUp(args);
}

// depth_ counts nested press, release and key messages. Only the outermost one runs the deferred
// calls and raises the mouse-up. A press at the outer level resets releaseSeen_ and clicked_.
LRESULT TAuViewControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
    const bool release = msg == WM_LBUTTONUP;
    const bool key = msg == WM_KEYDOWN || msg == WM_CHAR;
    if (!press && !release && !key)
        return TAuKind::HandleMessage(msg, wp, lp);
    std::weak_ptr<char> life = LifeToken();
    ++depth_;
    if (press && depth_ == 1) {
        releaseSeen_ = false;
        clicked_ = false;
    }
    if (release) {
        releaseSeen_ = true;
        holdRelease_ = true;
        heldRelease_ = false;
    }
    const LRESULT r = TAuKind::HandleMessage(msg, wp, lp);
    // The control was destroyed during handling, so no member may be touched.
    if (life.expired())
        return r;
    --depth_;
    if (release)
        holdRelease_ = false;
    if (depth_ > 0)
        return r;
    // A press whose release the control consumed itself (it clicked, but
    // the release never came here) still raises the mouse-up.
    const bool pendingUp =
        press && !releaseSeen_ && clicked_ && (GetKeyState(VK_LBUTTON) & 0x8000) == 0;
    win::MouseArgs upArgs;
    upArgs.button = win::MouseButton::Left;
    upArgs.x = GET_X_LPARAM(lp);
    upArgs.y = GET_Y_LPARAM(lp);
    const bool held = heldRelease_;
    heldRelease_ = false;
    // Deferred clicks run before any mouse-up, keeping OnClick ahead of OnMouseUp.
    RunDeferred();
    if (life.expired())
        return r;
    if (held)
        TAuKind::DoMouseUp(held_);
    else if (pendingUp)
        TAuKind::DoMouseUp(upArgs);
    return r;
}

bool TAuViewControl::HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg != WM_NOTIFY || !lp)
        return TAuKind::HandleReflected(msg, wp, lp, result);
    const auto& hdr = *reinterpret_cast<const NMHDR*>(lp);
    if (hdr.code == static_cast<UINT>(NM_CLICK)) {
        clicked_ = true;
        // Setting clicked_ lets HandleMessage raise a mouse-up for a release the control consumed
        // itself. DoClick waits until the outermost message handling is done.
        Defer([this] { DoClick(); });
        result = 0;
        return true;
    }
    // Every other notification goes to the kind's own HandleNotify.
    return HandleNotify(hdr, result);
}

void TAuViewControl::ApplyFont(const model::TFont& font) {
    if (Handle())
        SendMessageW(Handle(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(win::FontHandle(font, PageScale())), TRUE);
}

} // namespace orv::objects
