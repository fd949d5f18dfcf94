/*
 * Draws and runs a two-column property grid: a title row, then one row per Row, with its label on
 * the left and its value, read through ValueText, on the right. Only the current row is editable,
 * through a shared edit box, drop-down list and "..." button that PlaceEditors moves over its
 * value cell. Entered text goes to ApplyCellText, and the events_ callbacks hear of changes,
 * refusals, notes and clicks. Fill replaces the rows, and Select and Commit move between rows and
 * apply pending text. The filling_ and committing_ flags keep programmatic text changes and nested
 * commits from applying anything.
 */
#include "editor/inspector/grid_win32.h"

#include "win/interact.h"
#include "win/platform.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>

namespace orv::editor::inspector {

namespace {

// Control IDs of the three editors, which WM_COMMAND tells apart.
constexpr int kIdEdit = 1, kIdList = 2, kIdButton = 3;
// Posted after a refused value: the edit takes the focus back once the
// focus change that ended it is over.
constexpr UINT kRefocus = WM_USER + 1;

std::wstring W(const std::string& s) {
    return win::Widen(s);
}

// The buffer has room for the terminator, which resize then drops.
std::string TextOf(HWND w) {
    int n = GetWindowTextLengthW(w);
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(w, t.data(), n + 1);
    t.resize(static_cast<size_t>(n));
    return win::Narrow(t);
}

// Rows whose value is typed in the edit box; a TextDialog row has both the box and the button.
bool Typed(const Row& r) {
    return r.editor == Editor::Text || r.editor == Editor::Number || r.editor == Editor::TextDialog;
}

// Applied when the cell is left rather than at every key.
bool AppliedOnLeave(const Row& r) {
    // Every other typed row is applied at each change of its text, by OnEditChange.
    return r.editor == Editor::Number || r.isName;
}

bool HasButton(const Row& r) {
    return r.editor == Editor::Dialog || r.editor == Editor::TextDialog;
}

// The class's procedure is only DefWindowProcW; the constructor swaps in Proc after creation, so
// messages during creation get default handling.
void Register() {
    // The class is registered once per process.
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kGridClass;
    RegisterClassW(&wc);
    done = true;
}

} // namespace

// The system message font, whose height is given at the system DPI, scaled to dpi: -12 at 96
// becomes -18 at 144.
LOGFONTW MessageFontAt(int dpi) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    LOGFONTW lf = ncm.lfMessageFont;
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, win::SystemDpi());
    // A width of 0 lets the font mapper match the new height.
    lf.lfWidth = 0;
    return lf;
}

Grid::Grid(HWND parent, Events events) : events_(std::move(events)) {
    Register();
    HINSTANCE inst = GetModuleHandleW(nullptr);
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, kGridClass, L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                            10, 10, parent, nullptr, inst, nullptr);
    // USERDATA is set before the procedure is swapped, so Proc finds this for the first message it
    // sees.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    dpi_ = win::WindowDpi(parent);
    // The font must exist before the editors are made, since each one is given font_ at creation.
    MakeFonts();

    auto child = [&](const wchar_t* cls, DWORD style, int id) {
        HWND c = CreateWindowExW(0, cls, L"", WS_CHILD | style, 0, 0, 10, 10, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        return c;
    };
    edit_ = child(L"EDIT", ES_AUTOHSCROLL, kIdEdit);
    list_ = child(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, kIdList);
    button_ = child(L"BUTTON", BS_PUSHBUTTON, kIdButton);
    SetWindowTextW(button_, L"...");
    // Both controls share EditProc with this as their data; the destructor removes the subclasses
    // by these IDs.
    SetWindowSubclass(edit_, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(list_, EditProc, 2, reinterpret_cast<DWORD_PTR>(this));
}

// The fonts at the grid's resolution, and the row height they need: the
// text's height with a margin above and below.
void Grid::MakeFonts() {
    LOGFONTW lf = MessageFontAt(dpi_);
    HFONT font = CreateFontIndirectW(&lf);
    // The bold, underlined copy marks the current row's label.
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = TRUE;
    HFONT bold = CreateFontIndirectW(&lf);
    // The editors take the new font before the old ones are deleted, so none of them is left with
    // a deleted font.
    for (HWND c : {edit_, list_, button_})
        if (c)
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (font_)
        DeleteObject(font_);
    if (bold_)
        DeleteObject(bold_);
    font_ = font;
    bold_ = bold;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // Every row, the title row included, has this height; scrolling and hit testing divide by it.
    rowHeight_ = tm.tmHeight + S(6);
}

void Grid::SetDpi(int dpi) {
    // A zero, negative or unchanged DPI does nothing.
    if (dpi <= 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    MakeFonts();
    // The bold font changed, so the widest label is measured again; the row height changed too, so
    // the current row is brought back into view.
    MeasureLabels();
    EnsureVisible(current_);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Labels are measured in the bold font, the widest any label is drawn in, so the current row's
// label fits as well as the others.
void Grid::MeasureLabels() {
    labelsWidth_ = 0;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, bold_);
    for (const Row& r : rows_) {
        std::wstring w = W(r.label);
        SIZE size{};
        GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
        labelsWidth_ = std::max(labelsWidth_, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
}

Grid::~Grid() {
    // The subclasses and the USERDATA pointer go first, so messages sent while the window is
    // destroyed reach DefWindowProcW through Proc's null check rather than this grid.
    if (hwnd_ && IsWindow(hwnd_)) {
        RemoveWindowSubclass(edit_, EditProc, 1);
        RemoveWindowSubclass(list_, EditProc, 2);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (font_)
        DeleteObject(font_);
    if (bold_)
        DeleteObject(bold_);
}

void Grid::Fill(const Subject& subject, std::vector<Row> rows) {
    // The current row's label is what lets the selection survive a refill.
    const bool hadCurrent = current_ >= 0 && current_ < static_cast<int>(rows_.size());
    std::string keep = hadCurrent ? rows_[static_cast<size_t>(current_)].label : std::string();
    const int oldCurrent = current_, oldTop = top_;
    // The same object means the same project, page index, page and object.
    const bool sameSubject = subject.project == subject_.project &&
                             subject.pageIndex == subject_.pageIndex &&
                             subject.page == subject_.page && subject.object == subject_.object;
    // Rows count as the same when their labels match, in order.
    bool sameRows = rows.size() == rows_.size();
    for (size_t i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].label == rows_[i].label;
    // filling_ keeps the text written into the editors from being applied, and redrawing stays off
    // until the grid is consistent again.
    filling_ = true;
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    subject_ = subject;
    rows_ = std::move(rows);
    // The painted values belong to the old rows.
    painted_.clear();
    refused_ = false;
    int kept = -1;
    for (size_t i = 0; i < rows_.size() && kept < 0; ++i)
        if (rows_[i].label == keep)
            kept = static_cast<int>(i);
    MeasureLabels();
    // A click lands on the row that was under the pointer before: rows
    // never slide under it because another selection scrolled the grid.
    if (sameRows && hadCurrent) {
        current_ = oldCurrent;
        top_ = oldTop;
        ScrollTo(top_);
    } else if (sameSubject && kept >= 0 && hadCurrent) {
        current_ = kept;
        top_ = kept - (oldCurrent - oldTop);
        ScrollTo(top_);
        EnsureVisible(current_);
    } else {
        // Another object: back to the top, keeping the old label's row current only if it shows on
        // the first screen, otherwise the first row, or none when there are no rows.
        top_ = 0;
        current_ = rows_.empty() ? -1 : 0;
        if (kept >= 0 && kept < VisibleRows())
            current_ = kept;
        ScrollTo(0);
    }
    ShowValue();
    filling_ = false;
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    // The editors took their new text and place while the grid did not
    // draw: they are painted again with it, or the screen keeps what they
    // showed before (or nothing where they were hidden). So is the frame:
    // the scroll bar may have come or gone meanwhile.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Grid::Clear() {
    // Empty rows leave no current row, so the editors are hidden.
    Fill({}, {});
}

// Rewrites the current editor from the value in effect without applying anything; Escape uses this
// to drop typed text.
void Grid::RefreshValues() {
    filling_ = true;
    ShowValue();
    filling_ = false;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Wide enough for the longest label, but leaving the values at least two
// fifths of the grid.
int Grid::LabelWidth() const {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // At most three fifths of the width, 180 pixels of a 300-pixel grid; longer labels end in an
    // ellipsis.
    int most = static_cast<int>(rc.right) * 3 / 5;
    return std::max(S(40), std::min(labelsWidth_ + S(22), most));
}

int Grid::VisibleRows() const {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Full rows below the title row: 200 pixels at 20 a row give 9, and never fewer than 1.
    return std::max(1, static_cast<int>(rc.bottom) / rowHeight_ - 1);
}

RECT Grid::ValueRect(int index) const {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // The + 1 skips the title row, so row top_ sits at y = rowHeight_.
    int y = (index - top_ + 1) * rowHeight_;
    // Starts one pixel right of the split line that Paint draws.
    return {LabelWidth() + 1, y, rc.right, y + rowHeight_};
}

int Grid::RowAt(int y) const {
    // Clicks on the title row hit no row.
    if (y < rowHeight_)
        return -1;
    // At row height 20 and top_ 5, y = 45 gives 45 / 20 - 1 + 5 = 6; an index past the last row
    // gives -1.
    int index = y / rowHeight_ - 1 + top_;
    return index < static_cast<int>(rows_.size()) ? index : -1;
}

void Grid::ScrollTo(int top) {
    // The top row stays between 0 and the value that leaves the last page full: 30 rows with 9
    // visible allow 0 to 21.
    int most = std::max(0, static_cast<int>(rows_.size()) - VisibleRows());
    top_ = std::clamp(top, 0, most);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range covers all rows and the page the visible ones, so the thumb's size follows the
    // visible share.
    si.nMax = std::max(0, static_cast<int>(rows_.size()) - 1);
    si.nPage = static_cast<UINT>(VisibleRows());
    si.nPos = top_;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    // The current row's cell may have moved, so its editors follow.
    PlaceEditors();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void Grid::EnsureVisible(int index) {
    // With no row to show, the current top is only clamped again, as after a resize.
    if (index < 0)
        return ScrollTo(top_);
    if (index < top_)
        return ScrollTo(index);
    if (index >= top_ + VisibleRows())
        return ScrollTo(index - VisibleRows() + 1);
    ScrollTo(top_);
}

// Puts the current row's editors over its value cell, or hides them.
void Grid::PlaceEditors() {
    // The + 1 keeps the editors on the row below the last full one, which may be partly shown.
    bool shown = current_ >= 0 && current_ >= top_ && current_ < top_ + VisibleRows() + 1;
    const Row* row = current_ >= 0 ? &rows_[static_cast<size_t>(current_)] : nullptr;
    RECT v = shown ? ValueRect(current_) : RECT{};
    // The button is square, one row high and wide, and the edit box ends where the button starts.
    int buttonW = rowHeight_;
    bool button = shown && HasButton(*row);
    bool edit = shown && Typed(*row);
    bool list = shown && row->editor == Editor::List;
    int right = button ? v.right - buttonW : v.right;
    if (edit)
        MoveWindow(edit_, v.left + S(2), v.top + S(2), right - v.left - S(3), rowHeight_ - S(3),
                   TRUE);
    if (list)
        MoveWindow(list_, v.left, v.top, v.right - v.left, rowHeight_ * 12, TRUE);
    if (button)
        MoveWindow(button_, right, v.top, buttonW, rowHeight_, TRUE);
    // SW_SHOWNA shows an editor without activating it.
    ShowWindow(edit_, edit ? SW_SHOWNA : SW_HIDE);
    ShowWindow(list_, list ? SW_SHOWNA : SW_HIDE);
    ShowWindow(button_, button ? SW_SHOWNA : SW_HIDE);
}

// Writes the current row's value into its editor.
void Grid::ShowValue() {
    // filling_ is saved and restored because Fill and RefreshValues call this with it already set.
    bool was = filling_;
    filling_ = true;
    if (current_ >= 0) {
        const Row& row = rows_[static_cast<size_t>(current_)];
        std::string text = ValueText(row, subject_);
        if (Typed(row))
            SetWindowTextW(edit_, W(text).c_str());
        if (row.editor == Editor::List) {
            SendMessageW(list_, CB_RESETCONTENT, 0, 0);
            int selected = -1;
            // The entries are rebuilt each time, and the one whose text equals the value is
            // selected; with no match the selection is -1 and the list shows nothing.
            for (size_t i = 0; i < row.entries.size(); ++i) {
                SendMessageW(list_, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(W(row.entries[i].text).c_str()));
                if (row.entries[i].text == text)
                    selected = static_cast<int>(i);
            }
            SendMessageW(list_, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        }
    }
    PlaceEditors();
    filling_ = was;
}

bool Grid::Commit() {
    // Nothing to apply counts as success, so Select can move on: no row, a refill in progress, or
    // a commit already running, so a commit reached again from the calls below returns at once.
    if (committing_ || current_ < 0 || filling_)
        return true;
    const Row& row = rows_[static_cast<size_t>(current_)];
    // Other rows were already applied as they changed.
    if (!AppliedOnLeave(row))
        return true;
    std::string typed = TextOf(edit_);
    // Unchanged text is not applied again, so leaving a cell without typing changes nothing.
    if (typed == ValueText(row, subject_))
        return true;
    committing_ = true;
    ApplyResult r = ApplyCellText(row, subject_, typed);
    if (r.outcome == Outcome::Refused) {
        // The cell shows the value in effect again.
        ShowValue();
        committing_ = false;
        refused_ = true;
        if (events_.refused)
            events_.refused(r.message);
        // The focus comes back only after the current focus change ends, through kRefocus.
        PostMessageW(hwnd_, kRefocus, 0, 0);
        // false keeps Select from leaving the row.
        return false;
    }
    // The change is applied to the object first: its control may not take
    // the value as typed (an aligned or auto-sized object keeps its size),
    // and the cells show what it took.
    if (r.outcome == Outcome::Changed && events_.changed)
        events_.changed(row);
    if (!r.note.empty() && events_.note)
        events_.note(r.note);
    // The edit box shows the value as the object took it.
    ShowValue();
    committing_ = false;
    InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
}

void Grid::FocusCurrent() {
    // With no current row the grid itself takes the focus, so keys still reach it.
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size())) {
        SetFocus(hwnd_);
        return;
    }
    EnsureVisible(current_);
    const Row& row = rows_[static_cast<size_t>(current_)];
    if (Typed(row)) {
        SetFocus(edit_);
        // All the text is selected, so typing replaces it.
        SendMessageW(edit_, EM_SETSEL, 0, -1);
    } else if (row.editor == Editor::List) {
        SetFocus(list_);
    } else {
        SetFocus(hwnd_);
    }
}

bool Grid::Select(int index, bool focusEditor) {
    // An out-of-range index does nothing: Tab past the last row, or Up on the first, stays put.
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return false;
    // Leaving a row applies its text first; a refused value keeps the row current.
    if (index != current_ && !Commit())
        return false;
    current_ = index;
    EnsureVisible(index);
    ShowValue();
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (focusEditor)
        FocusCurrent();
    return true;
}

void Grid::OnEditChange() {
    if (filling_ || current_ < 0)
        return;
    const Row& row = rows_[static_cast<size_t>(current_)];
    // Numbers and names wait for Commit; other typed rows are applied at each keystroke.
    if (AppliedOnLeave(row))
        return;
    ApplyResult r = ApplyCellText(row, subject_, TextOf(edit_));
    if (r.outcome == Outcome::Changed && events_.changed)
        events_.changed(row);
}

void Grid::OnListChange() {
    if (filling_ || current_ < 0)
        return;
    const Row& row = rows_[static_cast<size_t>(current_)];
    int sel = static_cast<int>(SendMessageW(list_, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected.
    if (sel < 0 || sel >= static_cast<int>(row.entries.size()))
        return;
    ApplyResult r = ApplyCellText(row, subject_, row.entries[static_cast<size_t>(sel)].text);
    if (r.outcome == Outcome::Changed && events_.changed)
        events_.changed(row);
    // The painted cells are drawn again from the values after the change.
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void Grid::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Painting goes to a memory bitmap first and is copied out in one BitBlt; the 1 x 1 minimum
    // keeps a zero-sized client area from failing the bitmap.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, std::max(1L, rc.right), std::max(1L, rc.bottom));
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    FillRect(mem, &rc, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(mem, font_);
    SetBkMode(mem, TRANSPARENT);
    int split = LabelWidth();
    // The title row, with three darkening lines along its bottom.
    RECT title{0, 0, rc.right, rowHeight_};
    FillRect(mem, &title, GetSysColorBrush(COLOR_BTNFACE));
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Each line is 10 darker per channel than the one above, clamped at 0: a face of 240 gives
    // 230, 220 and 210.
    for (int i = 0; i < 3; ++i) {
        int d = 10 * (i + 1);
        COLORREF c = RGB(std::max(0, GetRValue(face) - d), std::max(0, GetGValue(face) - d),
                         std::max(0, GetBValue(face) - d));
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HGDIOBJ old = SelectObject(mem, pen);
        MoveToEx(mem, 0, rowHeight_ - 4 + i, nullptr);
        LineTo(mem, rc.right, rowHeight_ - 4 + i);
        SelectObject(mem, old);
        DeleteObject(pen);
    }
    SetTextColor(mem, GetSysColor(COLOR_BTNTEXT));
    // The header text lines up with the labels and values below it.
    TextOutW(mem, S(17), S(2), L"Name", 4);
    TextOutW(mem, split + S(3), S(2), L"Value", 5);
    HPEN grid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(mem, grid);
    Section last = Section::Own;
    // Only rows drawn in this pass get a painted value; rows off screen stay empty, and
    // IGM_GETPAINTEDVALUE reports false for them.
    painted_.assign(rows_.size(), std::nullopt);
    for (int i = top_; i < static_cast<int>(rows_.size()); ++i) {
        int y = (i - top_ + 1) * rowHeight_;
        // Rows below the client area are not drawn; the last row drawn may be cut off.
        if (y > rc.bottom)
            break;
        const Row& row = rows_[static_cast<size_t>(i)];
        RECT name{0, y, split, y + rowHeight_};
        if (i == current_)
            FillRect(mem, &name, GetSysColorBrush(COLOR_BTNFACE));
        // The first row of a group carries a mark in the margin.
        if (i == 0 || row.section != last) {
            RECT mark{S(4), y + rowHeight_ / 2 - S(3), S(10), y + rowHeight_ / 2 + S(3)};
            FillRect(mem, &mark, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        last = row.section;
        // The current row's label uses the bold font.
        SelectObject(mem, i == current_ ? bold_ : font_);
        SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
        std::wstring label = W(row.label);
        RECT lt{S(17), y + S(2), split - S(2), y + rowHeight_};
        DrawTextW(mem, label.c_str(), static_cast<int>(label.size()), &lt,
                  DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(mem, font_);
        std::string value = ValueText(row, subject_);
        painted_[static_cast<size_t>(i)] = value;
        int textLeft = split + S(3);
        if (row.dialog == Dialog::Color) {
            auto c = static_cast<uint32_t>(row.getNumber(subject_));
            // A value with its top byte set is a system colour whose index is in the low byte, so
            // 0xFF000005 draws GetSysColor(5); any other value is a COLORREF.
            COLORREF rgb = (c & 0xFF000000u) ? GetSysColor(static_cast<int>(c & 0xFF)) : c;
            HBRUSH b = CreateSolidBrush(rgb);
            RECT sw{split + S(3), y + S(2), split + S(17), y + rowHeight_ - S(2)};
            FillRect(mem, &sw, b);
            FrameRect(mem, &sw, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DeleteObject(b);
            // The value text starts after the swatch.
            textLeft = split + S(20);
        }
        std::wstring wv = W(value);
        RECT vt{textLeft, y + S(2), rc.right - S(2), y + rowHeight_};
        HFONT own = nullptr;
        if (row.dialog == Dialog::Font) {
            // The face name in the font itself, at the grid's size; a font
            // the colour of the grid stands on a silver box.
            const model::TFont& f = *row.font(subject_);
            LOGFONTW lf{};
            GetObjectW(font_, sizeof lf, &lf);
            lf.lfWeight = (f.Style & model::fontstyle::kBold) ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = (f.Style & model::fontstyle::kItalic) ? TRUE : FALSE;
            lf.lfUnderline = (f.Style & model::fontstyle::kUnderline) ? TRUE : FALSE;
            lf.lfStrikeOut = (f.Style & model::fontstyle::kStrikeOut) ? TRUE : FALSE;
            // Face names are cut to LF_FACESIZE - 1 characters, so the array, cleared first, keeps
            // its terminator.
            std::wstring faceName = W(f.Name).substr(0, LF_FACESIZE - 1);
            std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
            std::copy(faceName.begin(), faceName.end(), lf.lfFaceName);
            own = CreateFontIndirectW(&lf);
            SelectObject(mem, own);
            auto c = static_cast<uint32_t>(f.Color);
            COLORREF rgb = (c & 0xFF000000u) ? GetSysColor(static_cast<int>(c & 0xFF)) : c;
            if (rgb == GetSysColor(COLOR_WINDOW)) {
                RECT box{split + S(3), y + S(2), rc.right - S(2), y + rowHeight_ - S(2)};
                FillRect(mem, &box, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
            }
            SetTextColor(mem, rgb);
        }
        DrawTextW(mem, wv.c_str(), static_cast<int>(wv.size()), &vt,
                  DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The row's own font is deleted only after the grid's font is back in the DC, and the text
        // colour is reset for the next row.
        if (own) {
            SelectObject(mem, font_);
            DeleteObject(own);
            SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
        }
        // A line along each row's bottom, and the split between label and value.
        MoveToEx(mem, 0, y + rowHeight_ - 1, nullptr);
        LineTo(mem, rc.right, y + rowHeight_ - 1);
        MoveToEx(mem, split, y, nullptr);
        LineTo(mem, split, y + rowHeight_);
    }
    SelectObject(mem, oldPen);
    DeleteObject(grid);
    SelectObject(mem, oldFont);
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
}

LRESULT CALLBACK Grid::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Grid*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before the constructor sets USERDATA, and after the destructor clears it, get
    // default handling.
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // No exception leaves the window procedure; a message that fails returns 0.
    try {
        return self->Handle(msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

// The edit box and the list: Enter ends the edit, Escape puts the value in
// effect back, Tab and the arrows move between rows.
LRESULT CALLBACK Grid::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                DWORD_PTR data) {
    auto* self = reinterpret_cast<Grid*>(data);
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, msg, wp, lp);
    if (msg == WM_KEYDOWN) {
        // While the list is dropped down, Enter and Escape go to it to close the list.
        bool dropped = hwnd == self->list_ && SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0);
        switch (wp) {
        case VK_RETURN:
            if (dropped)
                break;
            // Enter applies the typed text without leaving the row, then selects all of it for
            // more typing.
            self->Commit();
            if (hwnd == self->edit_)
                SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return 0;
        case VK_ESCAPE:
            if (dropped)
                break;
            // Escape shows the value in effect again; for a row applied at each keystroke, that is
            // what was typed.
            self->RefreshValues();
            return 0;
        case VK_TAB:
            // Tab and Shift+Tab move to the next or previous row and focus its editor.
            self->Select(self->current_ + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1), true);
            return 0;
        case VK_UP:
        case VK_DOWN:
            // In the list, Up and Down keep changing its selection.
            if (hwnd == self->edit_) {
                self->Select(self->current_ + (wp == VK_UP ? -1 : 1), true);
                return 0;
            }
            break;
        default:
            break;
        }
    }
    // The characters for Enter, Escape and Tab are dropped so the editors don't take them as typed
    // text.
    if (msg == WM_CHAR && (wp == '\r' || wp == 27 || wp == '\t'))
        return 0;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT Grid::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so no erase is needed.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_SIZE:
        // The number of visible rows may have changed, so the top is clamped again and the editors
        // move.
        ScrollTo(top_);
        return 0;
    case WM_LBUTTONDOWN: {
        int index = RowAt(GET_Y_LPARAM(lp));
        // A click on the title row or below the last row applies the text of the row being left.
        if (index < 0) {
            Commit();
            return 0;
        }
        Select(index, true);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch of 120 moves three rows, upward for a positive delta, so 240 scrolls six rows
        // up.
        ScrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3);
        return 0;
    case WM_VSCROLL: {
        int top = top_;
        switch (LOWORD(wp)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= VisibleRows();
            break;
        case SB_PAGEDOWN:
            top += VisibleRows();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb's 16-bit position is the new top row.
            top = HIWORD(wp);
            break;
        default:
            break;
        }
        // ScrollTo clamps whatever the scroll code asked for.
        ScrollTo(top);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN)
            Select(current_ + (wp == VK_UP ? -1 : 1), true);
        return 0;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        // EN_CHANGE applies text at each keystroke, while losing the focus applies a number or
        // name.
        if (id == kIdEdit && code == EN_CHANGE)
            OnEditChange();
        else if (id == kIdEdit && code == EN_KILLFOCUS)
            Commit();
        else if (id == kIdList && code == CBN_SELCHANGE)
            OnListChange();
        else if (id == kIdButton && code == BN_CLICKED && current_ >= 0) {
            // Commits first, so a dialog opened by the button sees the typed value; a refused
            // value opens nothing.
            if (Commit() && events_.button) {
                // The handler may refill the grid: it gets its own copy.
                Row row = rows_[static_cast<size_t>(current_)];
                events_.button(row);
            }
        }
        return 0;
    }
    case kRefocus:
        // The refusal is over once the focus is back in the edit box.
        refused_ = false;
        if (current_ >= 0 && Typed(rows_[static_cast<size_t>(current_)])) {
            SetFocus(edit_);
            SendMessageW(edit_, EM_SETSEL, 0, -1);
        }
        return 0;
    case IGM_FINDROW: {
        // lp is a NUL-terminated label; the result is the first row with that label, or -1.
        const char* label = reinterpret_cast<const char*>(lp);
        for (size_t i = 0; label && i < rows_.size(); ++i)
            if (rows_[i].label == label)
                return static_cast<LRESULT>(i);
        return -1;
    }
    case IGM_GETPAINTEDVALUE: {
        // wp is the row index, and lp a std::string that receives the text the last paint drew in
        // that row.
        size_t index = wp;
        if (index >= painted_.size() || !painted_[index] || !lp)
            return FALSE;
        *reinterpret_cast<std::string*>(lp) = *painted_[index];
        return TRUE;
    }
    case IGM_GETROWRECT: {
        int index = static_cast<int>(wp);
        if (index < 0 || index >= static_cast<int>(rows_.size()))
            return FALSE;
        // The row is scrolled into view first, so the rectangle, in client coordinates, is where
        // the row actually shows.
        EnsureVisible(index);
        *reinterpret_cast<RECT*>(lp) = ValueRect(index);
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

} // namespace orv::editor::inspector
