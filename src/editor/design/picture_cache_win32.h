// The design view's kept pictures of the page host's native controls. A
// native control printing itself is most of what painting a page costs, and
// a control that was only moved looks the same at its new place: a move is
// painted from the kept pictures. Whatever changes a control's look forgets
// its picture (or all of them).
#pragma once

#include "win/controls/control.h"

#include <windows.h>

#include <unordered_map>
#include <utility>

namespace orv::editor::design {

class PictureCache : public win::NativePictures {
public:
    PictureCache() = default;
    ~PictureCache() override;
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    bool Draw(HWND window, HDC dc, int x, int y, int width, int height) override;
    void Keep(HWND window, HDC from, int width, int height) override;
    // Forgets the picture of window and of every window inside it.
    void Forget(HWND window);
    void Clear();
    size_t Count() const { return pictures_.size(); }
    // Trades every picture with other's.
    void Swap(PictureCache& other) {
        pictures_.swap(other.pictures_);
        std::swap(dc_, other.dc_);
    }

private:
    struct Picture {
        HBITMAP bitmap = nullptr;
        int width = 0, height = 0;
    };
    void Drop(HWND window);
    static BOOL CALLBACK DropChild(HWND child, LPARAM self);
    std::unordered_map<HWND, Picture> pictures_;
    HDC dc_ = nullptr; // a memory DC the pictures are selected into
};

} // namespace orv::editor::design
