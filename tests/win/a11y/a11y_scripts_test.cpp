// A screen reader meets the text of a played page as it was typed, in any
// script: the names of objects whose captions are Polish, Hebrew, Japanese,
// Korean or emoji, a hint in Chinese, and the page's own name, which is
// long (more than 255 UTF-16 units) and has a surrogate pair where a fixed
// buffer would cut it.
#include "../startup/scenario.h"

#include "model/project.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace orv {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// 254 units of "ab", then an emoji whose pair spans units 255 and 256, then
// more text.
std::wstring LongTitle() {
    std::wstring t;
    while (t.size() < 254)
        t += L"ab";
    return t + L"\U0001F600 Menü 日本";
}

std::string Utf8(const std::wstring& w) {
    std::string out;
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    out.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

struct Named {
    TAuObjectKind kind;
    const wchar_t* caption;
    const wchar_t* hint;
};
// In reading order: child ids 1 to 5.
const Named kNamed[] = {
    {TAuObjectKind::Label, L"Zażółć gęślą jaźń", L""}, {TAuObjectKind::Button, L"שלום עולם", L""},
    {TAuObjectKind::Label, L"日本語のテキスト", L""},  {TAuObjectKind::Button, L"한국어 😀", L""},
    {TAuObjectKind::Image, L"", L"中文提示"},
};

void WriteProject(const std::string& folder) {
    auto page = model::MakeBlankPage(Utf8(LongTitle()));
    page->Fade = false;
    page->Width = 300;
    page->Height = 240;
    page->Position = 10;
    int top = 10;
    int n = 0;
    for (const Named& s : kNamed) {
        auto o = std::make_unique<TAuObject>(s.kind);
        o->Name = "Object" + std::to_string(++n);
        o->Left = 10;
        o->Top = top;
        o->Width = 200;
        o->Height = 30;
        top += 40;
        if (s.kind == TAuObjectKind::Label)
            o->As<model::LabelProps>().Caption = Utf8(s.caption);
        else if (s.kind == TAuObjectKind::Button)
            o->As<model::ButtonProps>().Caption = Utf8(s.caption);
        o->Hint = Utf8(s.hint);
        page->Root->AddChild(std::move(o));
    }
    model::TAuProject p;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Scripts";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

std::wstring Name(IAccessible* acc, long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    BSTR b = nullptr;
    if (FAILED(acc->get_accName(v, &b)) || !b)
        return L"<none>";
    std::wstring out(b, SysStringLen(b));
    SysFreeString(b);
    return out;
}

TEST(AccessibleScripts, NamesAreTheTextAsTypedInEveryScriptAndNeverCut) {
    CoInitialize(nullptr);
    test::TempDir folder;
    WriteProject(folder.path());
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(test::StartLauncher(folder.path(), {}, pi));
    const std::wstring title = LongTitle();
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
        Sleep(50);
        window = FindWindowW(nullptr, title.c_str());
        if (window && !IsWindowVisible(window))
            window = nullptr;
    }
    ASSERT_NE(window, nullptr) << "no window with the page's name";
    Sleep(300);
    IAccessible* acc = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&acc)),
              S_OK);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(Name(acc, CHILDID_SELF), title);
    for (long id = 1; id <= 5; ++id) {
        const Named& s = kNamed[id - 1];
        EXPECT_EQ(Name(acc, id), *s.caption ? s.caption : s.hint) << "child " << id;
    }
    acc->Release();
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CoUninitialize();
}

} // namespace
} // namespace orv
