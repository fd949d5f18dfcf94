// Publishes a project as a web page folder: the page description
// (project.js), the page from the runtime's template (index.html), the
// runtime, the pictures of every page and of the objects' looks, the files
// the project uses, and the report of what plays as in the player and what
// does not. Everything is written into a folder beside the target and moved
// into place only when complete, so a failure leaves the target as it was.
// The project's files go into the folder "files", clear of the web
// folder's own names. The folder keeps a list of what was written
// (published-files.txt): publishing again replaces a folder only while it
// holds nothing but what that list names, so no file of the user's is
// ever deleted.
#pragma once

#include "webpub/json.h"
#include "webpub/webslides.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv::webpub {

// One picture an object needs beside the page's: its look under the
// pointer ("hover"), pressed ("down"), disabled, enabled ("normal", for an
// object that starts hidden or disabled), faded by an action ("faded",
// "faded2".. for each opacity it fades to), or showing a text ("t1"..), a
// picture ("i1"..) or a background colour ("c1"..) that an action gives it.
struct LookRequest {
    std::string look;
    std::string text;    // for tN: the text the action shows
    std::string picture; // for iN: the stored file name the action shows
    int32_t color = 0;   // for cN: the stored colour the action gives
    int32_t alpha = 100; // for faded, faded2..: the opacity (percent) it fades to
    std::string file;    // where the picture goes, relative to the folder ("pictures/...png")
    bool done = false;   // set by the renderer when written
};

struct ObjectRender {
    std::string path; // the object's path on its page
    std::vector<LookRequest> looks;
    // Set by the renderer: the object's place in the page's client area
    // (96-DPI pixels).
    bool placed = false;
    int x = 0, y = 0, w = 0, h = 0;
    // A slide show's pictures, each painted with the show on it.
    SlideShowRender slides;
};

struct PageRender {
    int index = 0;
    std::string picture, picture2x; // relative to the folder
    std::vector<ObjectRender> objects;
    // Set by the renderer: the client size in 96-DPI pixels, and whether
    // the @2x pictures were laid out at twice the scale (false: they are
    // copies of the 1x pictures).
    int width = 0, height = 0;
    bool twiceScale = false;
};

// Renders pages as the player shows them (the Windows program's player
// windows). Writes the pictures into folder; false with error when a page
// cannot be rendered or written.
class PageRenderer {
public:
    virtual ~PageRenderer() = default;
    virtual bool Render(const std::string& folder, PageRender& page, std::string& error) = 0;
};

struct WebOptions {
    std::string projectFolder;
    std::string target;
    // Null: no pictures (the description and the files only).
    PageRenderer* renderer = nullptr;
    Utf8Converter toUtf8 = ToValidUtf8;
    std::string lang = "en";
    // The salt of the login hashes; empty: a fresh random one.
    std::string salt;
    // Told after each page's pictures are rendered: pages rendered so far,
    // pages in all, and the page's name (UTF-8).
    std::function<void(int rendered, int total, const std::string& page)> progress;
    // Asked before each page is rendered and once after the last: true
    // stops publishing, and the target is left exactly as it was.
    std::function<bool()> cancelled;
};

struct WebResult {
    bool ok = false;
    std::string message;        // the one message of a failure
    std::string report;         // the text of publish-report.txt
    bool cancelled = false;     // stopped through WebOptions::cancelled
    bool targetRefused = false; // the folder may not be written; another may
};

WebResult PublishWebFolder(const WebOptions& options);

// The list a publish leaves in the folder: a header line, then one entry
// a line, relative to the folder, UTF-8 with "/" between the parts, a
// folder ending in "/". False when the text is no such list.
inline constexpr const char* kPublishedListFile = "published-files.txt";
bool ReadPublishedList(std::string_view text, std::set<std::string>& entries);

// The runtime's files, embedded in the program: name and content.
struct RuntimeFile {
    const char* name;
    const unsigned char* data;
    size_t size;
};
std::vector<RuntimeFile> RuntimeFiles();

// index.html from the template with its placeholders filled in (title as
// UTF-8, escaped for HTML).
std::string FillTemplate(const std::string& html, const std::string& titleUtf8,
                         const std::string& lang);

} // namespace orv::webpub
