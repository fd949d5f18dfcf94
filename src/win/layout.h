// How the editor's windows place their controls. A window is described
// once, as a tree of rows, columns, label-and-field pairs, groups and
// button rows around its child windows, in units that follow the window's
// resolution and its font (dialog units: a quarter of the font's average
// character width across, an eighth of its height down). The window is then
// sized to what its contents need, laid out again when it is resized, and
// made again at a new monitor's resolution when it moves there.
//
// A control's natural size comes from what it shows: a label, a check box,
// a radio button or a push button is never narrower than its text in its
// own font; edits, combo boxes and lists are a number of average
// characters wide.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace orv::win::layout {

// The measures of a window at its resolution, from its dialog font.
struct Metrics {
    int dpi = 96;
    HFONT font = nullptr;
    int charWidth = 6;   // average width of a letter, device pixels
    int charHeight = 13; // height of a line of the font, device pixels

    // Dialog units to device pixels.
    int X(int dlu) const { return MulDiv(dlu, charWidth, 4); }
    int Y(int dlu) const { return MulDiv(dlu, charHeight, 8); }
    // Pixels of a 96-DPI display to device pixels.
    int Px(int px) const { return MulDiv(px, dpi, 96); }
};

// The dialog font of the system at dpi (the message font of the
// non-client metrics, at that resolution); the caller deletes it.
HFONT MakeDialogFont(int dpi);
// The measures of font at dpi.
Metrics FontMetrics(HFONT font, int dpi);

// Registers the window class of a dialog (arrow cursor, the dialog's face
// colour) once; later calls for the same class do nothing.
void RegisterDialogClass(const wchar_t* cls, WNDPROC proc);

// Makes a child window of parent at no size (the layout places it) in the
// font the layout gave parent (see Prepare), with WS_CHILD | WS_VISIBLE
// added to style.
HWND MakeChild(HWND parent, const wchar_t* cls, const std::string& text, DWORD style,
               DWORD exStyle = 0, int id = 0);

struct Node;

// One element of a window's description: a control or a container.
class Item {
public:
    Item() = default;
    // A control. Its natural size follows its class and style.
    Item(HWND control); // NOLINT(google-explicit-constructor): items are built from controls

    // Width in average characters (edits, combo boxes, lists; for a push
    // button, instead of the usual smallest width), height in lines
    // (multi-line edits, lists).
    Item& Chars(int n);
    Item& Lines(int n);
    // A fixed size in pixels of a 96-DPI display, scaled to the window.
    Item& Px(int width, int height);
    // A label that breaks its text into lines: width in characters.
    Item& Wrap(int chars);
    // Takes the room left over across and/or down, with weight.
    Item& Grow(int weight = 1);
    Item& GrowX(int weight = 1);
    Item& GrowY(int weight = 1);
    // Aligns a control that does not grow: at the start (default), centre
    // or end of its cell, across and down.
    enum class Align { Start, Center, End };
    Item& AlignX(Align a);
    Item& AlignY(Align a);
    // A smallest size in dialog units (a container or control).
    Item& MinDlu(int width, int height);

    const std::shared_ptr<Node>& node() const { return node_; }
    explicit Item(std::shared_ptr<Node> n) : node_(std::move(n)) {}

private:
    std::shared_ptr<Node> node_;
};

// Children side by side, gap dialog units apart; controls of different
// heights are centred on the row.
Item Row(std::vector<Item> items, int gapDlu = 4);
// Children one below the other, gap dialog units apart.
Item Column(std::vector<Item> items, int gapDlu = 4);
// Label-and-field pairs: labels in one column as wide as the widest, the
// fields beside them in a column that takes the room across.
struct Pair {
    Item label;
    Item field;
};
Item Pairs(std::vector<Pair> pairs, int gapDlu = 4);
// A group box around what it holds.
Item Group(HWND box, Item inner);
// Push buttons of one width (the widest's, at least 50 dialog units) at
// the end of a row, as under a dialog.
Item Buttons(std::vector<HWND> buttons);
// Children on top of one another in one cell (pages shown one at a time).
Item Stack(std::vector<Item> items);
// Room: a fixed gap, or one that takes what is left over.
Item Gap(int dlu);
Item Stretch(int weight = 1);

struct Options {
    bool resizable = false;
    // Margin around the contents, dialog units.
    int marginDlu = 7;
    // The client size the window opens at when its contents need less,
    // pixels of a 96-DPI display (a list that is better seen larger).
    SIZE openClient{0, 0};
    // Called after each layout pass and after a change of resolution (with
    // the new measures), for what the window draws or sizes itself.
    std::function<void(const Metrics&)> changed;
    // Called at a new resolution once the dialog font is made again and
    // before the contents are measured: for fonts and pictures the window
    // gives its controls itself.
    std::function<void(const Metrics&)> rescale;
};

// Gives window a dialog font at its resolution (kept with the window,
// deleted with it) for the children made from now on; returns its
// measures. Call before making the children.
Metrics Prepare(HWND window);
// The measures of a prepared window now.
Metrics MetricsOf(HWND window);

// Lays window's client area out from root and keeps it laid out: sizes the
// window to what the contents need (at least minClient), lays out again
// when it is resized (no smaller than the contents), and at a new monitor's
// resolution makes the font again and takes the suggested place.
void Attach(HWND window, Item root, Options options = {});
// Lays the window out again after its contents changed (a text, a control
// shown or hidden); grows it where the contents no longer fit, and sizes a
// window that cannot be resized to fit exactly.
void Relayout(HWND window);
// The client size window's contents need, device pixels.
SIZE NeededClient(HWND window);

// Places window centred over owner (the screen when null), kept inside the
// work area of owner's monitor.
void CenterOn(HWND window, HWND owner);

} // namespace orv::win::layout
