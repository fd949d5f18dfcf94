// Publishing a web page folder tells how many pages are rendered out of how
// many, and stops when asked to; a publish stopped at any point leaves the
// earlier folder exactly as it was and nothing beside it.
#include "base/report.h"
#include "model/project.h"
#include "webpub/webfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Every file and folder below root with its content ("<dir>" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[e.path().lexically_relative(root).generic_string()] =
            e.is_directory() ? "<dir>" : ReadAll(e.path());
    return out;
}

// Writes each page's picture as a line of text naming the page and the run,
// and notes each page it is asked for in the shared event list.
class FakeRenderer : public webpub::PageRenderer {
public:
    FakeRenderer(std::vector<std::string>& events, std::string run)
        : events_(events), run_(std::move(run)) {}
    bool Render(const std::string& folder, webpub::PageRender& page, std::string&) override {
        events_.push_back("render " + std::to_string(page.index));
        WriteAll(fs::path(folder) / page.picture, run_ + " page " + std::to_string(page.index));
        WriteAll(fs::path(folder) / page.picture2x, run_ + " page @2x");
        page.width = 640;
        page.height = 480;
        return true;
    }

private:
    std::vector<std::string>& events_;
    std::string run_;
};

class WebProgress : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("orvexa-webprogress-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        project_ = base_ / "project";
        fs::create_directories(project_);
        model::TAuProject p;
        RecordingReporter r;
        for (const char* name : {"Main", "Products", "Exit"}) {
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = name;
            ASSERT_TRUE(model::StorePageInCache(*entry, *model::MakeBlankPage(name), r));
            p.Pages.push_back(std::move(entry));
        }
        ASSERT_TRUE(model::WriteProjectFile(p, (project_ / "autorun.aru").string(), "", r));
    }
    void TearDown() override { fs::remove_all(base_); }

    webpub::WebResult Publish(const fs::path& target, const std::string& run,
                              std::vector<std::string>& events, int cancelAtCheck = -1) {
        FakeRenderer renderer(events, run);
        webpub::WebOptions o;
        o.projectFolder = project_.string();
        o.target = target.string();
        o.renderer = &renderer;
        o.progress = [&](int rendered, int total, const std::string& page) {
            events.push_back("progress " + std::to_string(rendered) + " of " +
                             std::to_string(total) + " " + page);
        };
        int checks = 0;
        o.cancelled = [&, cancelAtCheck] { return checks++ == cancelAtCheck; };
        return webpub::PublishWebFolder(o);
    }

    fs::path base_, project_;
};

TEST_F(WebProgress, EachPageIsToldAfterItsPicturesAreRendered) {
    std::vector<std::string> events;
    const webpub::WebResult r = Publish(base_ / "web", "first", events);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(r.cancelled);
    const std::vector<std::string> expected{"render 0", "progress 1 of 3 Main",
                                            "render 1", "progress 2 of 3 Products",
                                            "render 2", "progress 3 of 3 Exit"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(ReadAll(base_ / "web" / "pictures" / "p2.png"), "first page 2");
}

// Asked before each page and once after the last: stopping at any of these
// four points renders no further page and leaves the earlier folder whole.
TEST_F(WebProgress, ACancelledPublishLeavesTheEarlierFolderAsItWas) {
    const fs::path out = base_ / "web";
    std::vector<std::string> first;
    ASSERT_TRUE(Publish(out, "first", first).ok);
    const auto before = Tree(out);
    ASSERT_EQ(before.at("pictures/p0.png"), "first page 0");
    for (int stopAt = 0; stopAt <= 3; ++stopAt) {
        SCOPED_TRACE("cancelled at check " + std::to_string(stopAt));
        std::vector<std::string> events;
        const webpub::WebResult r = Publish(out, "second", events, stopAt);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.message,
                  "Publishing was cancelled; \"" + out.string() + "\" was left as it was.");
        EXPECT_EQ(events.size(), static_cast<size_t>(2 * stopAt));
        static const char* const kNames[] = {"Main", "Products", "Exit"};
        if (stopAt > 0) {
            EXPECT_EQ(events.back(),
                      "progress " + std::to_string(stopAt) + " of 3 " + kNames[stopAt - 1]);
        }
        EXPECT_EQ(Tree(out), before);
        // Nothing of the stopped publish is left beside the folder.
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(base_))
            beside.push_back(e.path().filename().string());
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"project", "web"}));
    }
    // Not cancelled, the same publish replaces it.
    std::vector<std::string> events;
    ASSERT_TRUE(Publish(out, "second", events).ok);
    EXPECT_EQ(ReadAll(out / "pictures" / "p0.png"), "second page 0");
}

} // namespace
} // namespace orv
