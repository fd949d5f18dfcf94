/*
 * Writes PNG pictures into the folder named by the environment, and does nothing at all when the
 * variable is unset or empty. Window pictures are repainted just before they are captured.
 */
#include "win/snapshot.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "win/controls/surface.h"

#include <cstdlib>
#include <vector>

namespace orv::win {

std::string SnapshotDir() {
    // Read through the wide environment: the folder may have any name.
    std::string dir;
    return fsys::GetEnv("ORVEXA_SNAPSHOT_DIR", dir) ? dir : std::string();
}

void WriteSnapshotImage(const gfx::Image& image, const std::string& name) {
    // The variable is read again on each call, so setting it while the program runs takes effect
    // at the next picture.
    std::string dir = SnapshotDir();
    std::vector<uint8_t> png;
    // An empty image or a failed encoding writes no file.
    if (dir.empty() || image.Empty() || !gfx::EncodePng(image, png))
        return;
    FileStream f;
    if (f.Open(fsys::Join(dir, name), FileStream::Mode::Create)) {
        f.WriteExact(png.data(), png.size());
        f.Close();
    }
}

void WriteWindowSnapshot(HWND hwnd, const std::string& name, bool clientOnly) {
    if (SnapshotDir().empty() || !IsWindowVisible(hwnd))
        return;
    // RDW_UPDATENOW paints the window and all its children before the capture, so pending
    // invalidations show in the picture.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WriteSnapshotImage(CaptureWindow(hwnd, clientOnly), name);
}

} // namespace orv::win
