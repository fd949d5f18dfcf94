/*
 * Decides where the editor's settings file lives, reads its keys into EditorSettings, and writes
 * back only the parts the editor changes. Both savers load the file again before writing, so keys
 * they do not touch survive. The recent projects are two parallel lists, names and folders,
 * matched by index. AddRecentProject reorders both lists together, and ReopenItems turns the
 * folders into menu entries. LoadEditorSettings records whether the file could be read, and
 * SaveRecentProjects will not write when it could not.
 */
#include "editor/settings.h"

#include "base/fsys.h"
#include "base/text.h"

#include <algorithm>

namespace orv {

std::string ChooseSettingsFile(const std::string& programFolder, const std::string& appData,
                               const std::function<bool(const std::string&)>& folderWritable) {
    const std::string beside = fsys::Join(programFolder, kEditorSettingsName);
    // Short-circuit order matters: with empty appData, folderWritable is never called and the file
    // stays beside the program.
    if (appData.empty() || folderWritable(programFolder))
        return beside;
    const std::string folder = fsys::Join(appData, "Orvexa");
    const std::string own = fsys::Join(folder, kEditorSettingsName);
    if (fsys::FileExists(own))
        return own;
    // If the per-user folder is missing and cannot be made, the file falls back to sitting beside
    // the program.
    if (!fsys::DirectoryExists(folder) && !fsys::CreateDir(folder))
        return beside;
    // This only runs the first time the per-user file is used, seeding it from the old file. The
    // copy's result is not checked, so own is returned either way.
    if (fsys::FileExists(beside))
        fsys::CopyFileTo(beside, own, false);
    return own;
}

EditorSettings ReadEditorSettings(const IniFile& ini) {
    EditorSettings s;
    s.defaultPath = ini.ReadString("START", "DefaultPath", "");
    for (int i = 0; i < kRecentCount; ++i) {
        s.recentNames.push_back(ini.ReadString("RECENT", "NAME" + std::to_string(i), ""));
        s.recentFolders.push_back(ini.ReadString("RECENT", "Folder" + std::to_string(i), ""));
    }
    s.displayGrid = ini.ReadBool("SETTINGS", "DISPLAYGRID", true);
    s.snapToGrid = ini.ReadBool("SETTINGS", "SNAPTOGRID", true);
    // A grid of 0 would divide by zero when snapping; keep the grid dialog's
    // range whatever the file says.
    s.gridSizeX =
        std::clamp(ini.ReadInteger("SETTINGS", "GRIDSIZEX", 8), kMinGridSize, kMaxGridSize);
    s.gridSizeY =
        std::clamp(ini.ReadInteger("SETTINGS", "GRIDSIZEY", 8), kMinGridSize, kMaxGridSize);
    s.hasBackgroundColor = ini.HasKey("SETTINGS", "BACKGROUNDCOLOR");
    // A missing key also reads as 0, so hasBackgroundColor is what tells "never stored" apart from
    // a stored 0.
    s.backgroundColor = ini.ReadInteger("SETTINGS", "BACKGROUNDCOLOR", 0);
    // A negative stored width becomes 0, the value that means never set.
    s.inspectorWidth = std::max(0, ini.ReadInteger("SETTINGS", "INSPECTORWIDTH", 0));
    s.version = ini.ReadString("SYSTEM", "Version", "");
    s.signCertificate = ini.ReadString("PUBLISH", "SignCertificate", "");
    return s;
}

EditorSettings LoadEditorSettings(const std::string& path) {
    IniFile ini;
    bool read = ini.Load(path);
    // On a failed load an empty IniFile is read, so every field gets its default rather than
    // half-read contents.
    EditorSettings s = ReadEditorSettings(read ? ini : IniFile());
    s.fileRead = read;
    return s;
}

bool SaveRecentProjects(const std::string& path, const EditorSettings& settings) {
    IniFile ini;
    // Writing needs the file loaded now, so its other keys are kept. A file that was unreadable at
    // load time is also refused.
    if (!settings.fileRead || !ini.Load(path))
        return false;
    WriteRecentProjects(ini, settings);
    return ini.Save(path);
}

bool SaveSignCertificate(const std::string& path, const std::string& certificate) {
    IniFile ini;
    if (!ini.Load(path))
        return false;
    ini.WriteString("PUBLISH", "SignCertificate", certificate);
    return ini.Save(path);
}

void WriteRecentProjects(IniFile& ini, const EditorSettings& settings) {
    for (int i = 0; i < kRecentCount; ++i) {
        auto at = [&](const std::vector<std::string>& v) {
            // Short lists are padded with empty strings, so all ten NAMEn and FOLDERn keys are
            // always written and stale ones are cleared.
            return static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : std::string();
        };
        ini.WriteString("RECENT", "NAME" + std::to_string(i), at(settings.recentNames));
        ini.WriteString("RECENT", "FOLDER" + std::to_string(i), at(settings.recentFolders));
    }
}

void WriteGridSettings(IniFile& ini, const EditorSettings& settings) {
    ini.WriteBool("SETTINGS", "DISPLAYGRID", settings.displayGrid);
    ini.WriteBool("SETTINGS", "SNAPTOGRID", settings.snapToGrid);
    ini.WriteInteger("SETTINGS", "GRIDSIZEX", settings.gridSizeX);
    ini.WriteInteger("SETTINGS", "GRIDSIZEY", settings.gridSizeY);
    ini.WriteInteger("SETTINGS", "BACKGROUNDCOLOR", settings.backgroundColor);
}

void AddRecentProject(EditorSettings& settings, const std::string& name,
                      const std::string& folder) {
    // Resizing makes indexes 0 to 9 valid for the loops below and drops any extra entries.
    settings.recentNames.resize(kRecentCount);
    settings.recentFolders.resize(kRecentCount);
    // A new folder starts from the last slot, so the tenth entry is pushed out. Example: a match
    // at index 3 shifts entries 0 to 2 down to 1 to 3 and leaves the others in place.
    size_t at = kRecentCount - 1;
    for (size_t i = 0; i < kRecentCount; ++i)
        if (SameFileText(settings.recentFolders[i], folder)) {
            at = i;
            break;
        }
    for (size_t i = at; i > 0; --i) {
        settings.recentNames[i] = std::move(settings.recentNames[i - 1]);
        settings.recentFolders[i] = std::move(settings.recentFolders[i - 1]);
    }
    settings.recentNames[0] = name;
    settings.recentFolders[0] = folder;
}

std::vector<ReopenItem> ReopenItems(const EditorSettings& settings,
                                    const std::function<bool(const std::string&)>& folderExists) {
    std::vector<ReopenItem> items;
    // The list index, not the position among shown items, becomes the item's number, so skipped
    // folders leave gaps.
    for (size_t i = 0; i < settings.recentFolders.size() && i < kRecentCount; ++i) {
        const std::string& folder = settings.recentFolders[i];
        if (!folder.empty() && folderExists(folder))
            items.push_back({static_cast<int>(i), std::to_string(i) + " " + folder});
    }
    return items;
}

} // namespace orv
