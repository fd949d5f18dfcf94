// orvexa-templates: writes the starter set of page and object templates.
//
//   orvexa-templates OUTPUT_FOLDER
//
// Each page is loaded into a page host and each object onto a page of its
// own, so that the thumbnails are the pictures the editor makes; the files
// go to OUTPUT_FOLDER\Pages\<group>\<name> and
// OUTPUT_FOLDER\Objects\<group>\<name>. Exit code 0 on success, 1 when a
// template could not be made, 2 on a wrong command line.
#include "starter.h"

#include "base/fsys.h"
#include "base/report.h"
#include "base/stream.h"
#include "editor/page_thumbnail_win32.h"
#include "model/object_template.h"
#include "model/page_template.h"
#include "objects/aucontrol.h"
#include "objects/generalform.h"
#include "player/autorunform.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <exception>
#include <string>

namespace orv::templates {
namespace {

// Handles the messages waiting, for about ms milliseconds, so that the
// host's controls have painted.
void Pump(int ms) {
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (static_cast<int32_t>(end - GetTickCount()) > 0);
}

bool Folder(const std::string& path) {
    return fsys::DirectoryExists(path) || fsys::CreateDir(path);
}

// Shows page in the host, laid out and painted.
bool Show(player::TAutoRunForm& host, const model::TPageRecord& page, Reporter& r) {
    std::vector<uint8_t> bytes;
    if (!PageRecordBytes(page, bytes, r))
        return false;
    MemoryStream s(std::move(bytes));
    if (!host.LoadPage(s, 0))
        return false;
    host.ApplyPlacement();
    ShowWindow(host.Handle(), SW_SHOWNOACTIVATE);
    // Long enough for the fades of the page's objects to end.
    Pump(800);
    return true;
}

int Run(const std::string& out) {
    StderrReporter r;
    player::PlayerContext ctx;
    // The pages as they play: no design outlines, effects shown.
    ctx.editorMode = true;
    ctx.previewFlag = true;
    player::TAutoRunForm host(ctx);
    host.MakeDesignHost(nullptr);
    std::string pages = fsys::Join(out, kPagesFolder), objects = fsys::Join(out, kObjectsFolder);
    if (!Folder(out) || !Folder(pages) || !Folder(objects)) {
        std::fprintf(stderr, "cannot create the folders in %s\n", out.c_str());
        return 1;
    }
    int failed = 0;
    for (const PageTemplate& t : StarterPages()) {
        std::string group = fsys::Join(pages, t.group);
        std::string file = fsys::Join(group, t.name);
        if (!Folder(group) || !Show(host, *t.page, r) ||
            !model::SavePageTemplate(file, *t.page, editor::PageThumbnail(host), r)) {
            std::fprintf(stderr, "failed: %s\n", file.c_str());
            ++failed;
        }
    }
    for (const ObjectTemplate& t : StarterObjects()) {
        std::string group = fsys::Join(objects, t.group);
        std::string file = fsys::Join(group, t.name);
        // The object alone at the top left of a plain page of its backdrop.
        auto page = model::MakeBlankPage("Object");
        page->Width = 640;
        page->Height = 480;
        page->BorderStyle = 0;
        page->Fade = false;
        page->Root->As<model::PanelProps>().BackColor = t.backdrop;
        std::vector<uint8_t> bytes;
        bool ok = Folder(group) && ObjectRecordBytes(*t.object, bytes, r);
        if (ok) {
            MemoryStream s(std::move(bytes));
            auto copy = std::make_unique<model::TAuObject>();
            ok = model::ReadObjectRecord(s, *copy, page->Root.get(), r);
            if (ok) {
                copy->Left = copy->Top = 0;
                page->Root->AddChild(std::move(copy));
            }
        }
        model::TAuObject* shown =
            ok && Show(host, *page, r) ? host.FindObject(t.object->Name) : nullptr;
        if (!shown || !model::SaveObjectTemplate(file, *t.object,
                                                 editor::ObjectThumbnail(*shown, t.backdrop), r)) {
            std::fprintf(stderr, "failed: %s\n", file.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

} // namespace
} // namespace orv::templates

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: orvexa-templates OUTPUT_FOLDER\n");
        return 2;
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    orv::objects::CreateGeneralForm();
    int rc = 1;
    try {
        rc = orv::templates::Run(argv[1]);
    } catch (const std::exception& e) {
        // A picture that could not be encoded.
        std::fprintf(stderr, "failed: %s\n", e.what());
    }
    orv::objects::FreeGeneralForm();
    if (rc == 0)
        std::printf("templates written to %s\n", argv[1]);
    return rc;
}
