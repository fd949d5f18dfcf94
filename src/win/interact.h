// The one module for modal interaction: message boxes, questions, input
// boxes and folder dialogs. With ORVEXA_MESSAGE_LOG set nothing modal is
// shown; each interaction is written to the log and answered from
// ORVEXA_ANSWERS (see base/messagelog.h).
#pragma once

#include "base/ansi.h"
#include "base/report.h"

#include <string>

namespace orv::win {

class Interaction : public Reporter {
public:
    int Show(const std::string& text, const std::string& caption, uint32_t flags) override;

    // An input box; false when cancelled. password hides the typing.
    bool InputText(const std::string& caption, const std::string& prompt, std::string& value,
                   bool password = false);

    // The folder browser (file-system folders, new dialog style), rooted at
    // root when given, with folder pre-selected when it exists. While it is
    // open the other windows are disabled and critical-error boxes are
    // suppressed. False on cancel.
    bool BrowseForFolder(const std::string& title, const std::string& root, std::string& folder);

    // The open (save false) or save file dialog with a filter such as
    // "Orvexa Object (*.aeo)|*.aeo"; a name typed without extension gets
    // defaultExtension. A title replaces the platform's "Open" or
    // "Save As". With the message log on, logged as "open" or "save" (with
    // the title when there is one) and answered with a path. False on
    // cancel.
    bool PickFile(bool save, const std::string& filter, const std::string& defaultExtension,
                  std::string& path, const std::string& title = {});

    // The colour dialog starting at color (0x00BBGGRR). With the message
    // log on, logged as "color" with the colour in decimal and answered
    // with a decimal colour. False on cancel.
    bool PickColor(int32_t& color);

    // The font dialog starting at a font (face, size in points, style bits
    // bold 1, italic 2, underline 4, strike-out 8, colour 0x00BBGGRR).
    // With the message log on, logged as "font" with the font as
    // "face,size,style,colour" and answered in the same form (the character
    // set is kept then). False on cancel.
    struct FontChoice {
        std::string face;
        int size = 8;
        int style = 0;
        int32_t color = 0;
        int charset = 1; // the platform's default character set
    };
    bool PickFont(FontChoice& font);

    // The window that owns message boxes; null means the active window.
    void SetOwner(void* hwnd) { owner_ = hwnd; }
    void* Owner() const { return owner_; }

private:
    void* owner_ = nullptr;
};

Interaction& UI();

// A borderless 1x1 window placed off screen at left -20, shown while it
// lives, that owns messages shown before any main window exists.
class OffscreenOwner {
public:
    OffscreenOwner();
    ~OffscreenOwner();
    OffscreenOwner(const OffscreenOwner&) = delete;
    OffscreenOwner& operator=(const OffscreenOwner&) = delete;

private:
    void* hwnd_ = nullptr;
    void* previous_ = nullptr;
};

// Text conversion at the platform boundary (ANSI code page), under the
// names the Win32 layer and the features use.
using orv::Narrow;
using orv::Widen;

} // namespace orv::win
