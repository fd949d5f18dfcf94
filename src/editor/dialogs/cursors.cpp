/*
 * Keeps the cursor dialog's two fixed name-and-number tables, each built once on its first call
 * and kept for the program's life, and finds the name of a number by searching one of them.
 */
#include "editor/dialogs/cursors.h"

namespace orv::editor::dialogs {

const std::vector<CursorEntry>& SystemCursors() {
    static const std::vector<CursorEntry> list = {
        {"AppStart", -19}, {"Arrow", -2},      {"Cross", -3},      {"Default", 0},
        {"Drag", -12},     {"HandPoint", -21}, {"Help", -20},      {"HourGlass", -11},
        {"HSplit", -14},   {"IBeam", -4},      {"MultiDrag", -16}, {"No", -18},
        {"NoDrop", -13},   {"SizeAll", -22},   {"SizeNESW", -6},   {"SizeNS", -7},
        {"SizeNWSE", -8},  {"SizeWE", -9},     {"UpArrow", -10},   {"VSplit", -15},
        {"None", -1},
    };
    return list;
}

const std::vector<CursorEntry>& AdditionalCursors() {
    static const std::vector<CursorEntry> list = {
        {"ACHand1", 1},    {"ACHand2", 2},     {"ACHand3", 3},     {"ACGuitar", 4},
        {"ACZoomIn", 5},   {"ACPointer1", 6},  {"ACPointer2", 7},  {"ACPointer3", 8},
        {"ACPointer4", 9}, {"ACPointer5", 10}, {"ACPointer6", 11}, {"ACPen1", 12},
        {"ACPen2", 13},    {"ACUp1", 14},      {"ACUp2", 15},
    };
    return list;
}

std::string CursorName(int number) {
    // The sign picks the table: positives search the program's cursors, 0 and negatives the stock
    // ones, so 5 gives "ACZoomIn" and -3 gives "Cross"; a number in neither, such as 16 or -23,
    // gives an empty name.
    for (const CursorEntry& e : number > 0 ? AdditionalCursors() : SystemCursors())
        if (e.number == number)
            return e.name;
    return {};
}

} // namespace orv::editor::dialogs
