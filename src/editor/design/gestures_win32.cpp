// The pointer gestures and keys of the design window: select by click or
// band, move and resize by dragging, nudge with the arrow keys, and the
// context menu.
#include "editor/design/surface_live_win32.h"
#include "editor/design/surface_win32.h"
#include "editor/mainform_impl.h"

#include "objects/containers.h"
#include "win/window_self.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace orv::editor {

using design::Box;
using design::Pt;
using model::TAuObject;
using model::TAuObjectKind;

// ------------------------------------------------------------ messages

LRESULT CALLBACK DesignSurface::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Until WindowSelf finds the surface, or once window_ is cleared, messages get only the
    // default handling. Exceptions are swallowed so they do not unwind through the system's call
    // into this window procedure.
    auto* self = win::WindowSelf<DesignSurface>(hwnd, msg, lp);
    if (!self || !self->window_)
        return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->Handle(msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

LRESULT DesignSurface::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        // Reporting the background as erased means nothing is cleared before Paint draws.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        Paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        // The page's own minimize, maximize and close do nothing here.
        switch (wp & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_CLOSE:
            return 0;
        default:
            break;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Only a plain left press is first offered to EditFrameParts. A double click goes to
        // MouseDown as a left press, while a right press never creates from the palette.
        if (msg == WM_LBUTTONDOWN && EditFrameParts(ToDesign(lp)))
            return 0;
        MouseDown(ToDesign(lp), msg != WM_RBUTTONDOWN, (wp & MK_CONTROL) != 0);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(ToDesign(lp));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        Pt p = ToDesign(lp);
        MouseUp(p, msg == WM_LBUTTONUP, (wp & MK_CONTROL) != 0);
        // The gesture is ended first, and the menu then opens at the release point in screen
        // coordinates.
        if (msg == WM_RBUTTONUP) {
            POINT s{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ClientToScreen(window_, &s);
            ShowContextMenu(s);
        }
        return 0;
    }
    case WM_EXITSIZEMOVE:
        // The user sized the page by the design window's border, or moved
        // it in the design area.
        if (!rebuilding_ && Root())
            SizedByBorder();
        return 0;
    case WM_SIZE:
        if (!rebuilding_)
            InvalidateRect(window_, nullptr, FALSE);
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // The design area scrolls.
        return SendMessageW(f_.design_, msg, wp, lp);
    case WM_CAPTURECHANGED:
        // Capture taken by another window in the middle of a gesture abandons it. MouseUp clears
        // dragMode_ around its own ReleaseCapture so that its own release does not trigger this.
        if (dragMode_ != -1 && reinterpret_cast<HWND>(lp) != window_) {
            dragMode_ = -1;
            Repaint();
        }
        return 0;
    case WM_SETCURSOR:
        // Only the client area gets the sizing cursors; the frame keeps the system's cursors. The
        // cursor position is turned into design coordinates in the same way as ToDesign does.
        if (LOWORD(lp) == HTCLIENT) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(window_, &pt);
            POINT o = PageOrigin();
            SetHoverCursor({pt.x - o.x, pt.y - o.y});
            return TRUE;
        }
        break;
    case WM_COMMAND:
        // The context menu's items are the editor window's commands.
        if (LOWORD(wp) == kNewTabSheet)
            CreateTabSheet();
        else
            PostMessageW(f_.frame_, WM_COMMAND, LOWORD(wp), 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, msg, wp, lp);
}

// Subclass procedure of the key sink, the window that MouseDown gives the focus to. Arrow and
// Delete keys reach KeyDown through it.
LRESULT CALLBACK DesignSurface::KeySinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                            DWORD_PTR data) {
    auto* self = reinterpret_cast<DesignSurface*>(data);
    try {
        if (msg == WM_KEYDOWN && self->KeyDown(wp))
            return 0;
        if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) {
            // The wheel turned over the design area scrolls it, though the
            // key sink holds the focus.
            POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            RECT area;
            GetWindowRect(self->f_.design_, &area);
            if (PtInRect(&area, at))
                return SendMessageW(self->f_.design_, msg, wp, lp);
        }
        // DLGC_WANTARROWS keeps dialog navigation from taking the arrow keys away from KeyDown.
        if (msg == WM_GETDLGCODE)
            return DLGC_WANTARROWS | DefSubclassProc(hwnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// ------------------------------------------------------------ gestures

void DesignSurface::MouseDown(Pt p, bool left, bool ctrl) {
    TAuObject* root = Root();
    // A pending edit that cannot be committed cancels the press completely, with no focus change
    // and no capture.
    if (!root || !f_.CommitPendingEdit())
        return;
    SetFocus(f_.keySink_);
    int kind = left ? PaletteKind() : -1;
    // A chosen palette kind creates an object in the container under the point. createdOnPress_
    // then makes the matching left release do nothing.
    if (kind >= 0) {
        TAuObject* container = design::ContainerAt(*root, p, *live_);
        CreateAt(static_cast<TAuObjectKind>(kind), *container, p);
        createdOnPress_ = true;
        return;
    }
    moved_ = false;
    // dragMode_ is -1 when idle, 0 for a click or band, and 2 when dragging the selection. Ctrl
    // skips Press and stays in mode 0, so the selection is decided at release.
    dragMode_ = 0;
    recorded_ = false;
    bool sheetShown = false;
    if (!ctrl) {
        design::PressResult r = design::Press(*root, p, *live_);
        dragMode_ = r.mode;
        handle_ = r.handle;
        if (r.notebook) {
            // A press on a tab of the selected notebook shows that sheet.
            auto* nb = dynamic_cast<objects::TAuTabNotebook*>(objects::ControlOf(*r.notebook));
            if (nb && nb->TabHandle()) {
                Box b = live_->DesignBox(*r.notebook);
                TCHITTESTINFO hit{};
                // TabCtrl_HitTest needs a point relative to the tab control, so the point is made
                // relative to the notebook's design box.
                hit.pt = {p.x - b.x, p.y - b.y};
                int tab = TabCtrl_HitTest(nb->TabHandle(), &hit);
                if (tab >= 0 && tab != nb->ActiveSheet()) {
                    TabCtrl_SetCurSel(nb->TabHandle(), tab);
                    nb->SetActiveSheet(tab);
                    sheetShown = true;
                }
            }
        }
        if (dragMode_ == 2)
            pending_ = CopyBounds(DragTargets());
    }
    // origin_ advances with each step taken, while pressAt_ keeps the press point for the band.
    origin_ = p;
    pressAt_ = p;
    SetCapture(window_);
    // A press changes only the selection, unless it showed another sheet.
    if (sheetShown)
        Repaint();
    else
        RepaintMarks();
}

void DesignSurface::MouseMove(Pt p) {
    // Only the step taken moves origin_, so any remainder carries over. With a grid of 8 and a
    // 13-pixel move, 8 is applied and the next 5 pixels still count toward the next step.
    if (dragMode_ == 2) {
        design::DragStep step =
            design::SnapDrag(p.x - origin_.x, p.y - origin_.y, f_.settings_.snapToGrid,
                             f_.settings_.gridSizeX, f_.settings_.gridSizeY);
        if (!step.act)
            return;
        moved_ = true;
        // Only where the moved objects were and are now is painted again.
        Box before = SelectedArea();
        ApplyDrag(step.dx, step.dy);
        origin_.x += step.dx;
        origin_.y += step.dy;
        RepaintArea(design::Union(before, SelectedArea()));
    } else if (dragMode_ == 0) {
        moved_ = true;
        band_ = design::BandBox(pressAt_, p);
        bandShown_ = true;
        // The band is drawn over the whole window, so all of it is invalidated.
        InvalidateRect(window_, nullptr, FALSE);
    } else if (dragMode_ == -1) {
        SetHoverCursor(p);
    }
}

std::vector<TAuObject*> DesignSurface::DragTargets() const {
    std::vector<TAuObject*> targets;
    if (TAuObject* root = Root())
        design::ForEachObject(*root, [&](TAuObject& o) {
            // Locked objects and objects with no control are left out, so they never move.
            if (o.Selected && !o.Locked && objects::ControlOf(o))
                targets.push_back(&o);
        });
    return targets;
}

void DesignSurface::ApplyDrag(int dx, int dy) {
    std::vector<TAuObject*> targets = DragTargets();
    if (targets.empty())
        return;
    // At most one undo step per drag, recorded at the first real move. pending_ is moved out, so a
    // later call finds it empty.
    if (!recorded_) {
        // The undo step keeps where the objects were, nothing more.
        if (!pending_.empty())
            history_.Record(BoundsStep(f_.ep_.loadedPage, std::move(pending_)));
        recorded_ = true;
    }
    int gx = f_.settings_.gridSizeX, gy = f_.settings_.gridSizeY;
    for (TAuObject* o : targets) {
        win::Control& c = objects::ControlOf(*o)->Ctl();
        // The parent's client size bounds the move. A control with no parent gets 0 x 0.
        RECT pc = c.Parent() ? c.Parent()->ClientArea() : RECT{0, 0, 0, 0};
        Box b = design::ApplyDrag(BoundsOf(c), handle_, dx, dy, gx, gy, pc.right, pc.bottom);
        c.SetBounds(b.x, b.y, b.w, b.h);
        StoreBoundsOf(*o);
    }
    if (!f_.ep_.pageModified)
        f_.SetPageModified();
}

void DesignSurface::MouseUp(Pt p, bool left, bool ctrl) {
    // The release that follows a palette creation is consumed and nothing else happens.
    if (createdOnPress_ && left) {
        createdOnPress_ = false;
        return;
    }
    // dragMode_ is cleared while capture is released, so WM_CAPTURECHANGED leaves the gesture
    // alone. It is then restored so the gesture can be finished here.
    if (GetCapture() == window_) {
        int mode = dragMode_;
        dragMode_ = -1; // the capture change that follows is expected
        ReleaseCapture();
        dragMode_ = mode;
    }
    TAuObject* root = Root();
    if (!root || dragMode_ == -1)
        return;
    // After a drag the moved objects are painted once more where they
    // landed; a click or a band changes only the selection.
    const bool dragged = dragMode_ == 2 && moved_;
    if (dragMode_ != 2) {
        // Any move in mode 0 turns the click into a band selection; ctrl is passed on to both
        // selection calls.
        if (moved_)
            design::BandSelect(*root, design::BandBox(pressAt_, p), ctrl, *live_);
        else
            design::ClickSelect(*root, p, ctrl, *live_);
    }
    dragMode_ = -1;
    moved_ = false;
    pending_.clear();
    SyncTree();
    if (dragged) {
        // An empty Box{} is passed as the earlier area.
        RepaintMoved(DragTargets(), Box{});
        f_.RefreshInspectorValues();
    } else {
        RepaintMarks();
        f_.RefreshInspector();
    }
}

void DesignSurface::SetHoverCursor(Pt p) {
    LPCWSTR id = IDC_ARROW;
    if (TAuObject* root = Root()) {
        // Sizing cursors show only over the frontmost selected, unlocked object that HitTest does
        // not report as a miss (-1).
        TAuObject* o = design::FindFrontmost(*root, [&](TAuObject& x) {
            return x.Selected && !x.Locked && design::HitTest(x, p, *live_) != -1;
        });
        int h = o ? design::HitTest(*o, p, *live_) : 0;
        switch (design::HandleCursor(h)) {
        case design::SizeCursor::NwSe:
            id = IDC_SIZENWSE;
            break;
        case design::SizeCursor::NeSw:
            id = IDC_SIZENESW;
            break;
        case design::SizeCursor::NS:
            id = IDC_SIZENS;
            break;
        case design::SizeCursor::WE:
            id = IDC_SIZEWE;
            break;
        case design::SizeCursor::Arrow:
            break;
        }
    }
    SetCursor(LoadCursorW(nullptr, id));
}

bool DesignSurface::KeyDown(WPARAM vk) {
    // Delete goes to the editor window's delete command, the same command as the context menu's
    // Delete.
    if (vk == VK_DELETE) {
        PostMessageW(f_.frame_, WM_COMMAND, kDelete, 0);
        return true;
    }
    int dx = 0, dy = 0;
    switch (vk) {
    case VK_LEFT:
        dx = -1;
        break;
    case VK_RIGHT:
        dx = 1;
        break;
    case VK_UP:
        dy = -1;
        break;
    case VK_DOWN:
        dy = 1;
        break;
    default:
        return false;
    }
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    std::vector<TAuObject*> sel = SelectedSiblings();
    // Arrows without ctrl or shift are still reported as handled, so they do nothing at all.
    if ((!ctrl && !shift) || sel.empty())
        return true;
    std::vector<TAuObject*> moved;
    Box before;
    for (TAuObject* o : sel)
        if (objects::ControlOf(*o)) {
            moved.push_back(o);
            // before gathers the old boxes starting from an empty Box{}, so that both the old and
            // the new places are repainted.
            before = design::Union(before, live_->DesignBox(*o));
        }
    if (moved.empty())
        return true;
    // Each key press records its own undo step before anything moves.
    history_.Record(BoundsStep(f_.ep_.loadedPage, CopyBounds(moved)));
    for (TAuObject* o : moved) {
        objects::TAuControl* tc = objects::ControlOf(*o);
        Box b = design::KeyStep(BoundsOf(tc->Ctl()), dx, dy, ctrl, shift);
        tc->Ctl().SetBounds(b.x, b.y, b.w, b.h);
        StoreBoundsOf(*o);
    }
    if (!f_.ep_.pageModified)
        f_.SetPageModified();
    RepaintMoved(moved, before);
    f_.RefreshInspectorValues();
    return true;
}

void DesignSurface::ShowContextMenu(POINT screen) {
    HMENU m = CreatePopupMenu();
    auto add = [&](UINT id, const wchar_t* text) { AppendMenuW(m, MF_STRING, id, text); };
    add(kNewTabSheet, L"New TabSheet");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    add(kCut, L"Cut\tCtrl+X");
    add(kCopy, L"Copy\tCtrl+C");
    add(kPaste, L"Paste\tCtrl+V");
    add(kDelete, L"Delete\tCtrl+Del");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    HMENU align = CreatePopupMenu();
    AppendMenuW(align, MF_STRING, kAlignGrid, L"Align to Grid");
    AppendMenuW(align, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(align, MF_STRING, kAlignLeft, L"Align Left");
    AppendMenuW(align, MF_STRING, kAlignCenterH, L"Align Center");
    AppendMenuW(align, MF_STRING, kAlignRight, L"Align Right");
    AppendMenuW(align, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(align, MF_STRING, kAlignTop, L"Align Top");
    AppendMenuW(align, MF_STRING, kAlignCenterV, L"Align Center");
    AppendMenuW(align, MF_STRING, kAlignBottom, L"Align Bottom");
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(align), L"Align");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    add(kBringFront, L"Bring to Front");
    add(kSendBack, L"Send to Back");
    // The editor window's Edit menu decides what is available.
    f_.InitMenu(f_.editMenu_);
    for (UINT id : {kCut, kCopy, kPaste, kDelete, kAlignGrid, kAlignLeft, kAlignCenterH,
                    kAlignRight, kAlignTop, kAlignCenterV, kAlignBottom, kBringFront, kSendBack}) {
        UINT state = GetMenuState(f_.menu_, id, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
            EnableMenuItem(m, id, MF_BYCOMMAND | MF_GRAYED);
    }
    TAuObject* t = TreeObject();
    // New TabSheet is available only when the tree's object is a notebook or a sheet that has a
    // parent.
    bool book = t && (t->Kind() == TAuObjectKind::TabNotebook ||
                      (t->Kind() == TAuObjectKind::TabSheet && t->Parent()));
    if (!book)
        EnableMenuItem(m, kNewTabSheet, MF_BYCOMMAND | MF_GRAYED);
    // Without TPM_RETURNCMD, the chosen item arrives as WM_COMMAND at this window and is handled
    // in Handle. DestroyMenu also destroys the Align submenu attached to it.
    TrackPopupMenu(m, TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
    DestroyMenu(m);
}

} // namespace orv::editor
