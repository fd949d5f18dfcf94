// Action lists as a project file stores them, run by the engine against a
// window of a few objects. Whatever the list holds (nesting, unknown kinds,
// odd numbers, missing objects and pages), the engine must neither crash
// nor let an error escape.
#include "base/stream.h"
#include "fuzz/check.h"
#include "player/actions.h"
#include "player/context.h"
#include "support/action_fakes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace orv;
using namespace orv::player;

// A list target reporting three items and a fade that stays active, whose selection index starts
// at -1 until SetItemIndex sets it.
class Target : public ActionTarget {
public:
    int ItemCount() const override { return 3; }
    int ItemIndex() const override { return index; }
    void SetItemIndex(int i) override { index = i; }
    bool FadeActive() const override { return fading; }
    // Selecting runs a list that selects again: the engine must end the
    // recursion itself.
    std::vector<TAuActions> SelectedActionLists() const override {
        // Param1 "A" names the ListBox that Host creates first, whose own Target returns this list
        // again.
        TAuAction again;
        again.Kind = static_cast<uint8_t>(model::TAuActionKind::DoSelectActions);
        again.Param1 = "A";
        return {TAuActions{again}};
    }
    int index = -1;
    bool fading = true;
};

// A window whose panel root holds five children, each paired with its own Target; it reports page
// 1 as current, shows every sub page and has two status panels.
class Host : public orv::test::NullActionHost {
public:
    explicit Host(PlayerContext& context)
        : NullActionHost(context), root(std::make_unique<TAuObject>(model::TAuObjectKind::Panel)) {
        SetRoot(root.get());
        const model::TAuObjectKind kinds[] = {
            model::TAuObjectKind::ListBox, model::TAuObjectKind::Label, model::TAuObjectKind::Edit,
            model::TAuObjectKind::Shape, model::TAuObjectKind::CheckBox};
        int i = 0;
        for (auto k : kinds) {
            auto o = std::make_unique<TAuObject>(k);
            // 'A' + i names the five objects "A" to "E" in the order of kinds.
            o->Name = std::string(1, char('A' + i++));
            TAuObject& r = root->AddChild(std::move(o));
            targets.push_back({&r, std::make_unique<Target>()});
        }
    }
    // Found by address, so the root panel or any object not made here has no target.
    ActionTarget* TargetOf(TAuObject& r) override {
        for (auto& t : targets)
            if (t.first == &r)
                return t.second.get();
        return nullptr;
    }
    int CurrentPage() const override { return 1; }
    bool ShowSubPage(int, int, bool, int32_t) override { return true; }
    int StatusPanelCount() const override { return 2; }

    std::unique_ptr<TAuObject> root;
    std::vector<std::pair<TAuObject*, std::unique_ptr<Target>>> targets;
};

// Gives every message its default answer for its flags, so no run waits on a user.
class Silent : public orv::Reporter {
public:
    int Show(const std::string&, const std::string&, uint32_t flags) override {
        return orv::DefaultAnswer(flags);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Silent silent;
    MemoryStream s(data, size);
    TAuActions list;
    // Inputs that do not read as an action list are skipped.
    if (!model::ReadActionList(s, list, silent))
        return 0;
    PlayerContext ctx;
    // Pages 0 to 2 exist, so page numbers in the list can either find a page or miss.
    for (const char* name : {"Page0", "Page1", "Page2"}) {
        ctx.project.Pages.push_back(std::make_unique<model::TFormData>());
        ctx.project.Pages.back()->Name = name;
    }
    Host host(ctx);
    RunActionList(host, list);
    for (auto& t : host.targets)
        ApplyPendingChanges(*t.second);
    // The same list runs once more through the start-up path, which uses the context alone.
    ctx.project.OnStart = list;
    RunStartActions(ctx);
    fuzz::Check(!host.ListsRunning(), "no list is left running");
    return 0;
}
