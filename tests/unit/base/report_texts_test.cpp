// The texts of error reports. A failed platform call shows the platform's
// reason; when the platform gave none (number 0, whose text is "Success")
// or the failure is our own reading of stored bytes, the report shows a
// text of our own. Either way the suffix keeps the platform number and the
// operation code.
#include "base/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace orv {
namespace {

// Records what is shown; the platform's texts are the real ones.
class PlatformTextReporter : public Reporter {
public:
    int number = 0;
    std::vector<std::string> texts;
    int Show(const std::string& text, const std::string&, uint32_t flags) override {
        texts.push_back(text);
        return DefaultAnswer(flags);
    }
    int LastErrorNumber() override { return number; }
};

TEST(ReportTexts, AFailureIsNeverReportedAsSuccess) {
    struct Case {
        int number;
        std::function<void(Reporter&)> report;
        std::string text;
    } cases[] = {
        {0, [](Reporter& r) { r.ReportError(5507); },
         "The system gave no reason for the failure (Error Code: 0/5507)."},
        {0, [](Reporter& r) { r.ReportFileError(105, "C:\\CD\\autorun.aru"); },
         "\"C:\\CD\\autorun.aru\", The system gave no reason for the failure (Error Code: "
         "0/105)."},
        {0, [](Reporter& r) { r.ReportDamaged(5210); },
         "The file is damaged or incomplete (Error Code: 0/5210)."},
        // Our own reading failed: the number current then is kept, but its
        // text, unrelated to the failure, is not shown.
        {2, [](Reporter& r) { r.ReportDamaged(5210); },
         "The file is damaged or incomplete (Error Code: 2/5210)."},
        {2, [](Reporter& r) { r.ReportDamagedFile(102, "D:\\autorun.aru"); },
         "\"D:\\autorun.aru\", The file is damaged or incomplete (Error Code: 2/102)."},
        // A platform failure with a number keeps the platform's text.
        {2, [](Reporter& r) { r.ReportError(5508); },
         std::string(std::strerror(2)) + " (Error Code: 2/5508)."},
    };
    for (const Case& c : cases) {
        PlatformTextReporter r;
        r.number = c.number;
        c.report(r);
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0], c.text);
        EXPECT_EQ(r.texts[0].find("Success"), std::string::npos) << r.texts[0];
    }
}

TEST(ReportTexts, AMessageAboutAFileGivesTheReasonFirstThenTheFile) {
    EXPECT_EQ(FormatFileMessage("The specified file was not found.", "D:\\setup.exe"),
              "The specified file was not found.\r\n\"D:\\setup.exe\"");
}

TEST(ReportTexts, TheSecondButtonCanBeTheDefault) {
    struct Case {
        uint32_t flags;
        int answer;
    } cases[] = {
        {mb::kOk, answer::kOk},
        {mb::kYesNo, answer::kYes},
        {mb::kYesNo | mb::kDefaultButton2, answer::kNo},
        {mb::kYesNoCancel | mb::kIconQuestion | mb::kDefaultButton2, answer::kNo},
        {mb::kOkCancel | mb::kDefaultButton2, answer::kCancel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultAnswer(c.flags), c.answer) << c.flags;
}

} // namespace
} // namespace orv
