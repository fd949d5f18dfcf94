// Shared by the Windows tests: the message pump, waiting on a condition
// while messages flow, and keeping a picture for a person to look at.
#pragma once

#include "gfx/codecs.h"
#include "gfx/raster.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orv::test {

// Processes messages for ms milliseconds (at least one pass).
inline void Pump(int ms = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (ms > 0)
            Sleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

// Pumps until done() holds; false when limitMs passed first.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Pump(5);
    }
    return true;
}

// The picture in a PNG file; empty when it cannot be read.
inline gfx::Image ReadPng(const std::string& path) {
    gfx::Image img;
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, n);
        std::fclose(f);
    }
    if (!bytes.empty())
        gfx::DecodePicture(gfx::PictureFormat::Png, reinterpret_cast<const uint8_t*>(bytes.data()),
                           bytes.size(), &img);
    return img;
}

// Writes an image as <name>.png into the folder named by ORVEXA_TEST_SHOTS,
// if set, for a person to look at.
inline void KeepShot(const gfx::Image& image, const std::string& name) {
    const char* dir = std::getenv("ORVEXA_TEST_SHOTS");
    if (!dir || !*dir || image.Empty())
        return;
    std::vector<uint8_t> png;
    if (!gfx::EncodePng(image, png))
        return;
    std::string path = std::string(dir) + "\\" + name + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

// The visible top-level window of process pid that no other window owns
// (its main window), or null.
inline HWND VisibleTopWindowOf(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND hwnd;
        static BOOL CALLBACK Match(HWND hwnd, LPARAM lp) {
            auto* f = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == f->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
                f->hwnd = hwnd;
                return FALSE;
            }
            return TRUE;
        }
    } search{pid, nullptr};
    EnumWindows(&Search::Match, reinterpret_cast<LPARAM>(&search));
    return search.hwnd;
}

} // namespace orv::test
