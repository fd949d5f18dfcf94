// The yardstick of the player's start-up: a program that only opens an
// empty 720 x 540 window (the demo's page size) and then, like the player,
// saves what it shows as a PNG into ORVEXA_SNAPSHOT_DIR, so that a
// measuring script can see from outside when the window is up. It stays
// open until it is closed. scripts/measure-startup runs it beside the demo.
#include "gfx/codecs.h"
#include "gfx/raster.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The client area as the screen shows it.
orv::gfx::Image Capture(HWND hwnd) {
    RECT cr;
    GetClientRect(hwnd, &cr);
    orv::gfx::Image img = orv::gfx::MakeImage(cr.right, cr.bottom, 0xFF000000u);
    HDC wdc = GetDC(hwnd);
    HDC mdc = CreateCompatibleDC(wdc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cr.right;
    bi.bmiHeader.biHeight = -cr.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(wdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mdc, bmp);
        BitBlt(mdc, 0, 0, cr.right, cr.bottom, wdc, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* px = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < img.pixels.size(); ++i)
            img.pixels[i] = px[i] | 0xFF000000u;
        SelectObject(mdc, old);
    }
    if (bmp)
        DeleteObject(bmp);
    DeleteDC(mdc);
    ReleaseDC(hwnd, wdc);
    return img;
}

void WriteSnapshot(HWND hwnd) {
    const char* dir = std::getenv("ORVEXA_SNAPSHOT_DIR");
    if (!dir || !*dir)
        return;
    std::vector<uint8_t> png;
    if (!orv::gfx::EncodePng(Capture(hwnd), png))
        return;
    const std::string path = std::string(dir) + "\\001-Empty.png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"OrvexaEmptyWindow";
    if (!RegisterClassExW(&wc))
        return 1;
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 720, 540, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    WriteSnapshot(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
