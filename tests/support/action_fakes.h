// The action engine's window and platform for tests: a window that does
// nothing (tests override what they watch) and the program's own platform
// with the message boxes recorded instead of shown.
#pragma once

#include "base/report.h"
#include "model/object.h"
#include "player/actions.h"
#include "player/context.h"

#include <string>

namespace orv::test {

// An ActionHost whose every operation does nothing: objects are looked up
// below root (when given), no record has a target, the window is the main
// window of page 0 with no status panels.
class NullActionHost : public player::ActionHost {
public:
    explicit NullActionHost(player::PlayerContext& context, model::TAuObject* root = nullptr)
        : context_(context), root_(root) {}

    player::PlayerContext& Context() override { return context_; }
    model::TAuObject* FindObject(const std::string& path) override {
        return root_ ? model::FindObject(*root_, path) : nullptr;
    }
    model::TAuObject* PageRoot() override { return root_; }
    player::ActionTarget* TargetOf(model::TAuObject&) override { return nullptr; }
    void SetObjectEnabled(model::TAuObject&, bool) override {}
    void SetObjectVisible(model::TAuObject&, bool) override {}
    int CurrentPage() const override { return 0; }
    void SwitchToPage(int) override {}
    bool ShowSubPage(int, int, bool, int32_t) override { return false; }
    void RequestClose() override {}
    void RequestCloseMain() override {}
    void SetWindowState(int) override {}
    void SetLoginPassed(bool) override {}
    int ModalKind() const override { return 0; }
    bool IsMainWindow() const override { return true; }
    bool IsPreview() const override { return false; }
    int StatusPanelCount() const override { return 0; }
    void SetStatusPanelText(int, const std::string&) override {}
    void LoadObjectFromFile(const std::string&, const std::string&) override {}

protected:
    void SetRoot(model::TAuObject* root) { root_ = root; }

private:
    player::PlayerContext& context_;
    model::TAuObject* root_;
};

// The program's own platform (player::DefaultActionPlatform) with every
// message box recorded in ui and answered from it, and the application
// never minimised or restored (that would hide the test's windows).
class RecordingPlatform : public player::ActionPlatform {
public:
    Reporter& UI() override { return ui; }
    uint32_t ShellStart(const player::ShellRequest& r) override { return Real().ShellStart(r); }
    bool FileExists(const std::string& p) override { return Real().FileExists(p); }
    bool DirectoryExists(const std::string& p) override { return Real().DirectoryExists(p); }
    std::string FolderOfToken(const std::string& t) override { return Real().FolderOfToken(t); }
    std::string ClassesRootDefault(const std::string& k) override {
        return Real().ClassesRootDefault(k);
    }
    void PlatformVersion(int& major, int& minor) override { Real().PlatformVersion(major, minor); }
    void PlaySound(int c, const std::string& f, bool loop) override {
        Real().PlaySound(c, f, loop);
    }
    void StopSound(int c) override { Real().StopSound(c); }
    void MinimizeApplication() override {}
    void RestoreApplication() override {}
    bool ShowSubPage(player::PlayerContext& ctx, int index, int mode, bool closeOnInput,
                     int32_t closeAfter) override {
        return Real().ShowSubPage(ctx, index, mode, closeOnInput, closeAfter);
    }
    bool RunFileAction(const std::string& p, uint8_t kind, const std::string& folder) override {
        return Real().RunFileAction(p, kind, folder);
    }
    static player::ActionPlatform& Real() { return player::DefaultActionPlatform(); }

    RecordingReporter ui;
};

// Installs a platform for the engine while it lives.
class PlatformScope {
public:
    explicit PlatformScope(player::ActionPlatform& platform) {
        player::SetActionPlatform(&platform);
    }
    ~PlatformScope() { player::SetActionPlatform(nullptr); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

} // namespace orv::test
