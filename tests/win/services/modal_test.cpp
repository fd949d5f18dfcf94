// The input box as its user meets it: a modal window over its owner,
// answered by typing and clicking its own buttons from a watcher, as a
// person would. What is checked is the text handed back and the owner's
// state afterwards.
#include "base/messagelog.h"
#include "support/window_watch.h"
#include "win/interact.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv {
namespace {

using test::WindowWatch;

class InputBox : public ::testing::Test {
protected:
    void SetUp() override {
        _putenv("ORVEXA_MESSAGE_LOG=");
        MessageLog::Reload();
        owner_ = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
        win::UI().SetOwner(owner_);
    }
    void TearDown() override {
        win::UI().SetOwner(nullptr);
        DestroyWindow(owner_);
    }

    // Opens the input box, and from the watcher types text (unless null)
    // and presses button. Returns what InputText returned.
    bool Answer(const wchar_t* text, const wchar_t* button, std::string& value) {
        WindowWatch watch(L"Box Caption", [&](HWND box) {
            ownerEnabledMeanwhile_ = IsWindowEnabled(owner_) != FALSE;
            if (text)
                SetWindowTextW(FindWindowExW(box, nullptr, L"EDIT", nullptr), text);
            WindowWatch::Click(WindowWatch::Control(box, button));
        });
        bool ok = win::UI().InputText("Box Caption", "Type something:", value);
        watch.Stop();
        EXPECT_TRUE(watch.Seen());
        return ok;
    }

    HWND owner_ = nullptr;
    bool ownerEnabledMeanwhile_ = true;
};

TEST_F(InputBox, OkGivesTheTypedTextAndCancelKeepsTheOldOne) {
    std::string value = "old";
    EXPECT_TRUE(Answer(L"typed", L"OK", value));
    EXPECT_EQ(value, "typed");
    EXPECT_FALSE(ownerEnabledMeanwhile_);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_);

    EXPECT_FALSE(Answer(L"thrown away", L"Cancel", value));
    EXPECT_EQ(value, "typed");
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// Over a window that another modal window has disabled, the box leaves it
// disabled: the outer window enables it when it closes itself.
TEST_F(InputBox, AnOwnerDisabledByAnOuterWindowStaysDisabled) {
    EnableWindow(owner_, FALSE);
    std::string value;
    EXPECT_TRUE(Answer(L"nested", L"OK", value));
    EXPECT_EQ(value, "nested");
    EXPECT_FALSE(IsWindowEnabled(owner_));
}

} // namespace
} // namespace orv
