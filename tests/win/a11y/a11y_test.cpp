// A played page as a screen reader meets it, through Active Accessibility
// alone (oleacc and a WinEvent hook, as a screen reader uses them): the
// page's objects, windowless ones included, with names, roles and places
// from the page record; default actions that run the objects' OnClick
// lists; the Tab key reaching windowless objects with focus events; and a
// text changed by an action announced.
#include "../startup/scenario.h"

#include "model/project.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

constexpr wchar_t kCaption[] = L"Accessible page";

struct Placed {
    TAuObjectKind kind;
    const char* name;
    int left, top, width, height;
};
// In reading order: child ids 1 to 6.
constexpr Placed kObjects[] = {
    {TAuObjectKind::FadeButton, "PlayButton", 10, 10, 100, 30},
    {TAuObjectKind::Link, "SiteLink", 10, 50, 120, 24},
    {TAuObjectKind::Label, "TitleLabel", 10, 90, 150, 24},
    {TAuObjectKind::Image, "LogoImage", 170, 10, 40, 40},
    {TAuObjectKind::Button, "OkButton", 170, 60, 80, 25},
    {TAuObjectKind::Panel, "GoProducts", 10, 130, 160, 44},
};

model::TAuAction Say(const std::string& text) {
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(model::TAuActionKind::ShowMessage);
    a.Number = 1;
    a.Param1 = text;
    a.Param2 = "Said";
    return a;
}

void WriteProject(const std::string& folder) {
    auto page = model::MakeBlankPage("Accessible page");
    page->Fade = false;
    page->Width = 300;
    page->Height = 200;
    page->Position = 10;
    std::vector<TAuObject*> made;
    for (const Placed& p : kObjects) {
        auto o = std::make_unique<TAuObject>(p.kind);
        o->Name = p.name;
        o->Left = p.left;
        o->Top = p.top;
        o->Width = p.width;
        o->Height = p.height;
        made.push_back(&page->Root->AddChild(std::move(o)));
    }
    made[0]->As<model::FadeButtonProps>().Caption = "Play";
    made[0]->OnClick.push_back(Say("Play pressed"));
    made[1]->As<model::LinkProps>().Caption = "Our site";
    made[1]->OnClick.push_back(Say("Link followed"));
    made[2]->As<model::LabelProps>().Caption = "Welcome";
    made[3]->Hint = "Company logo";
    made[4]->As<model::ButtonProps>().Caption = "&OK";
    model::TAuAction show;
    show.Kind = static_cast<uint8_t>(model::TAuActionKind::ObjectShowText);
    show.Param1 = "Hello";
    show.Param2 = "TitleLabel";
    made[4]->OnClick.push_back(show);
    // A navigation tile: a panel with a caption, a hint and a click.
    made[5]->As<model::PanelProps>().Back.Caption = "Products >";
    made[5]->Hint = "Our products on tabs";
    made[5]->OnClick.push_back(Say("Tile pressed"));

    model::TAuProject p;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Accessible";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string Name(IAccessible* acc, long id) {
    BSTR b = nullptr;
    if (FAILED(acc->get_accName(Child(id), &b)) || !b)
        return "";
    std::string out;
    for (const wchar_t* p = b; *p; ++p)
        out += static_cast<char>(*p);
    SysFreeString(b);
    return out;
}

long Role(IAccessible* acc, long id) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(acc->get_accRole(Child(id), &v)) || v.vt != VT_I4)
        return -1;
    return v.lVal;
}

std::string Description(IAccessible* acc, long id) {
    BSTR b = nullptr;
    if (acc->get_accDescription(Child(id), &b) != S_OK || !b)
        return "";
    std::string out;
    for (const wchar_t* p = b; *p; ++p)
        out += static_cast<char>(*p);
    SysFreeString(b);
    return out;
}

long Focus(IAccessible* acc) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(acc->get_accFocus(&v)) || v.vt != VT_I4)
        return -1;
    return v.lVal;
}

// The WinEvents a screen reader would hear from the player.
struct WinEvent {
    DWORD event;
    LONG child;
};
std::vector<WinEvent>* g_heard = nullptr;
void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (g_heard && object == OBJID_CLIENT)
        g_heard->push_back({event, child});
}

void PumpFor(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(10);
    } while (GetTickCount() < end);
}

bool Heard(const std::vector<WinEvent>& heard, DWORD event, LONG child) {
    return std::any_of(heard.begin(), heard.end(),
                       [&](const WinEvent& h) { return h.event == event && h.child == child; });
}

int Logged(const std::string& log, const std::string& text) {
    int n = 0;
    for (const test::LogLine& l : test::ReadLog(log))
        n += l.text == text;
    return n;
}

// The colour of a screen pixel (0x00BBGGRR).
COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

TEST(Accessibility, ScreenReaderMeetsEveryObjectPressesItAndFollowsTheKeyboard) {
    CoInitialize(nullptr);
    test::TempDir folder, logs;
    WriteProject(folder.path());
    const std::string log = logs / "log.txt";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(test::StartLauncher(folder.path(), {{"ORVEXA_MESSAGE_LOG", log}}, pi));
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
        Sleep(50);
        window = FindWindowW(nullptr, kCaption);
        if (window && !IsWindowVisible(window))
            window = nullptr;
    }
    ASSERT_NE(window, nullptr);
    Sleep(500);

    std::vector<WinEvent> heard;
    g_heard = &heard;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr,
                                         Listen, pi.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr);

    IAccessible* acc = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&acc)),
              S_OK);
    ASSERT_NE(acc, nullptr);

    // Every object, windowless ones included, in reading order.
    long count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 6);
    std::vector<VARIANT> kids(6);
    LONG got = 0;
    EXPECT_EQ(AccessibleChildren(acc, 0, 6, kids.data(), &got), S_OK);
    EXPECT_EQ(got, 6);

    const struct {
        const char* name;
        long role;
        const char* action;
        const char* description;
    } expected[] = {
        {"Play", ROLE_SYSTEM_PUSHBUTTON, "Press", ""},
        {"Our site", ROLE_SYSTEM_LINK, "Jump", ""},
        {"Welcome", ROLE_SYSTEM_STATICTEXT, "", ""},
        // The hint is the logo's name, not said twice.
        {"Company logo", ROLE_SYSTEM_GRAPHIC, "", ""},
        {"OK", ROLE_SYSTEM_PUSHBUTTON, "Press", ""},
        // The tile says the caption it shows, that it is pressed, and
        // its hint after.
        {"Products >", ROLE_SYSTEM_PUSHBUTTON, "Press", "Our products on tabs"},
    };
    // Where the page's client area is on the screen, asked of the window.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (long id = 1; id <= 6; ++id) {
        SCOPED_TRACE(expected[id - 1].name);
        EXPECT_EQ(Name(acc, id), expected[id - 1].name);
        EXPECT_EQ(Role(acc, id), expected[id - 1].role);
        EXPECT_EQ(Description(acc, id), expected[id - 1].description);
        BSTR action = nullptr;
        acc->get_accDefaultAction(Child(id), &action);
        std::string a;
        for (const wchar_t* p = action; p && *p; ++p)
            a += static_cast<char>(*p);
        SysFreeString(action);
        EXPECT_EQ(a, expected[id - 1].action);
        long x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, Child(id)), S_OK);
        const Placed& p = kObjects[id - 1];
        EXPECT_EQ(x, origin.x + p.left);
        EXPECT_EQ(y, origin.y + p.top);
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
    }
    // The point in the middle of the logo hits it.
    VARIANT hit;
    VariantInit(&hit);
    EXPECT_EQ(acc->accHitTest(origin.x + 190, origin.y + 30, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 4);

    // The default actions of the FadeButton, the Link and the tile run
    // their lists.
    EXPECT_EQ(acc->accDoDefaultAction(Child(1)), S_OK);
    EXPECT_EQ(acc->accDoDefaultAction(Child(2)), S_OK);
    EXPECT_EQ(acc->accDoDefaultAction(Child(6)), S_OK);
    for (int i = 0; i < 100 && !(Logged(log, "Play pressed") && Logged(log, "Link followed") &&
                                 Logged(log, "Tile pressed"));
         ++i)
        PumpFor(50);
    EXPECT_TRUE(Logged(log, "Play pressed"));
    EXPECT_TRUE(Logged(log, "Link followed"));
    EXPECT_TRUE(Logged(log, "Tile pressed"));

    // Tab reaches the windowless FadeButton, then the Link, passes the
    // label and the picture (nothing to press) and comes to OK.
    SetForegroundWindow(window);
    PumpFor(200);
    const long stops[] = {1, 2, 5};
    for (long stop : stops) {
        HWND at = GetFocus();
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        if (GetGUIThreadInfo(pi.dwThreadId, &gui) && gui.hwndFocus)
            at = gui.hwndFocus;
        PostMessageW(at ? at : window, WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(at ? at : window, WM_KEYUP, VK_TAB, 0xC00F0001);
        // The focus event comes to this thread's hook through its messages,
        // so it may follow the focus a little later.
        for (int i = 0; i < 40 && (Focus(acc) != stop ||
                                   (stop != 5 && !Heard(heard, EVENT_OBJECT_FOCUS, stop)));
             ++i)
            PumpFor(25);
        EXPECT_EQ(Focus(acc), stop);
        if (stop != 5) {
            EXPECT_TRUE(Heard(heard, EVENT_OBJECT_FOCUS, stop)) << stop;
        }
        if (stop == 1) {
            // The focus is drawn: a frame just inside the button, two
            // pixels dark, then two light, whatever the button's colour.
            PumpFor(300);
            const Placed& b = kObjects[0];
            const int x = origin.x + b.left, y = origin.y + b.top + b.height / 2;
            EXPECT_EQ(ScreenPixel(x, y), RGB(0, 0, 0));
            EXPECT_EQ(ScreenPixel(x + 1, y), RGB(0, 0, 0));
            EXPECT_EQ(ScreenPixel(x + 2, y), RGB(255, 255, 255));
            EXPECT_EQ(ScreenPixel(x + 3, y), RGB(255, 255, 255));
            // Enter, which goes to the window with the focus, presses the
            // windowless button the keyboard is on.
            GUITHREADINFO now{};
            now.cbSize = sizeof now;
            HWND focus =
                GetGUIThreadInfo(pi.dwThreadId, &now) && now.hwndFocus ? now.hwndFocus : window;
            PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC01C0001);
            for (int i = 0; i < 100 && Logged(log, "Play pressed") < 2; ++i)
                PumpFor(25);
            EXPECT_EQ(Logged(log, "Play pressed"), 2);
        }
    }

    // OK shows a new text in the label: the name changes and is announced.
    EXPECT_EQ(acc->accDoDefaultAction(Child(5)), S_OK);
    for (int i = 0; i < 100 && Name(acc, 3) != "Hello"; ++i)
        PumpFor(25);
    EXPECT_EQ(Name(acc, 3), "Hello");
    PumpFor(200);
    EXPECT_TRUE(Heard(heard, EVENT_OBJECT_NAMECHANGE, 3));

    acc->Release();
    if (hook)
        UnhookWinEvent(hook);
    g_heard = nullptr;
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CoUninitialize();
}

} // namespace
} // namespace orv
