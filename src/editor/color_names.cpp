/*
 * Maps colour values to display names for the editor. NamedColors builds a table once, on first
 * call, of fixed colours followed by system colours, and ColorName looks a value up in it, falling
 * back to Custom.
 */
#include "editor/color_names.h"

#include <iterator>

namespace orv::editor {

const std::vector<NamedColor>& NamedColors() {
    static const std::vector<NamedColor> colors = [] {
        // Values keep red in the low byte and blue in the high one, as Red is 0x0000FF and Blue
        // 0xFF0000.
        std::vector<NamedColor> v = {
            {"Black", 0x000000}, {"Maroon", 0x000080},      {"Green", 0x008000},
            {"Olive", 0x008080}, {"Navy", 0x800000},        {"Purple", 0x800080},
            {"Teal", 0x808000},  {"Gray", 0x808080},        {"Silver", 0xC0C0C0},
            {"Red", 0x0000FF},   {"Lime", 0x00FF00},        {"Yellow", 0x00FFFF},
            {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF},     {"Aqua", 0xFFFF00},
            {"White", 0xFFFFFF}, {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6},
            {"Cream", 0xF0FBFF}, {"Medium Gray", 0xA4A0A0},
        };
        // System colours are stored as 0xFF000000 plus the colour's number.
        static const char* const kSystem[] = {
            "Scroll Bar",
            "Background",
            "Active Caption",
            "Inactive Caption",
            "Menu",
            "Window Background",
            "Window Frame",
            "Menu Text",
            "Window Text",
            "Caption Text",
            "Active Border",
            "Inactive Border",
            "Application Workspace",
            "Highlight Background",
            "Highlight Text",
            "Button Face",
            "Button Shadow",
            "Gray Text",
            "Button Text",
            "Inactive Caption Text",
            "Button Highlight",
            "3D Dark Shadow",
            "3D Light",
            "Info Text",
            "Info Background",
            nullptr,
            "Hot Light",
            "Gradient Active Caption",
            "Gradient Inactive Caption",
            "Menu Highlight",
            "Menu Bar",
        };
        // Each name's index becomes its number, so Scroll Bar is 0xFF000000 and Hot Light, after
        // the null gap at 25, is 0xFF00001A; the gap gets no entry.
        for (size_t i = 0; i < std::size(kSystem); ++i)
            if (kSystem[i])
                v.push_back({kSystem[i], static_cast<int32_t>(0xFF000000u | i)});
        return v;
    }();
    return colors;
}

// A linear search returning the first match; any value not in the table, including unnamed system
// numbers, gives Custom.
std::string ColorName(int32_t color) {
    for (const NamedColor& c : NamedColors())
        if (c.value == color)
            return c.name;
    return "Custom";
}

} // namespace orv::editor
