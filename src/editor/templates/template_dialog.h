// The page template window ("Page Templates"): the page templates of the
// program's template folder, one tab per group, shown as thumbnails. It
// manages them (preview, add the editor's current page) or picks one.
#pragma once

#include "gfx/codecs.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::player {
struct PlayerContext;
}

namespace orv::editor {

inline constexpr const char* kPageTemplatesCaption = "Page Templates";
inline constexpr const char* kPageTemplatePreviewCaption = "Page Template";

// What the window needs of its caller, so that it needs no editor window.
struct PageTemplateHooks {
    // The page to add as a template: its record as the page host writes it
    // and its thumbnail. Unset, "&Add" stays disabled (nothing below the
    // project is selected, or there is no editor page at all).
    std::function<bool(std::vector<uint8_t>& record, gfx::Image& thumbnail)> currentPage;
    // The context a template's preview runs in; without it "&Preview"
    // stays disabled.
    player::PlayerContext* context = nullptr;
};

// Runs the window over owner. manage: management mode ("&Close", "&Add";
// the result is always empty); otherwise a chooser ("&OK", "&Cancel").
// firstGroup: the index of the tab shown first (none when there are fewer
// groups). root: the folder of the groups. Returns the chosen template's
// path, or empty.
std::string ShowPageTemplates(HWND owner, bool manage, int firstGroup, const std::string& root,
                              const PageTemplateHooks& hooks);

} // namespace orv::editor
