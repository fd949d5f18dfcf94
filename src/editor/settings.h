// The editor's settings file Orvexa.ini: the start folder, the list of
// recently used projects, the grid and background settings and the
// certificate file last used for signing. Start-up
// reads it to find the project folder; the editor window reads and writes
// the rest.
#pragma once

#include "base/profile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

struct EditorSettings {
    std::string defaultPath;
    std::vector<std::string> recentNames;   // 10 entries, 0 the most recent
    std::vector<std::string> recentFolders; // 10 entries
    bool displayGrid = true;
    bool snapToGrid = true;
    int gridSizeX = 8;
    int gridSizeY = 8;
    bool hasBackgroundColor = false;
    int32_t backgroundColor = 0;
    // The width of the column of the page tree and the inspector as the
    // user last dragged it, at 96 DPI (SETTINGS/INSPECTORWIDTH); 0 when
    // never set.
    int inspectorWidth = 0;
    std::string version;
    // The PFX file the publish dialog signed with last (PUBLISH/SignCertificate;
    // its password is never stored).
    std::string signCertificate;
    // The settings file was read (or is missing); false when it exists but
    // could not be read, so that it is left as it is.
    bool fileRead = true;
};
inline constexpr int kRecentCount = 10;
inline constexpr const char* kEditorSettingsName = "Orvexa.ini";

// Where the settings file is kept: beside the program while its folder can
// be written, else in the user's application data folder (appData\Orvexa),
// which a normal user can write when the program lies under Program Files.
// The first time that second place is used it starts as a copy of the file
// beside the program, so nothing set there is lost. Empty appData keeps the
// file beside the program.
std::string ChooseSettingsFile(const std::string& programFolder, const std::string& appData,
                               const std::function<bool(const std::string&)>& folderWritable);
// The settings file of the running program: ChooseSettingsFile with the
// user's application data folder and a real try at writing (Windows).
std::string EditorSettingsFile(const std::string& programFolder);
inline constexpr int kMinGridSize = 2;
inline constexpr int kMaxGridSize = 99;

// Reads the settings; grid sizes are clamped to the grid dialog's range.
EditorSettings ReadEditorSettings(const IniFile& ini);
// Reads the settings file at path (ReadEditorSettings); a file that exists
// but cannot be read gives the defaults with fileRead false.
EditorSettings LoadEditorSettings(const std::string& path);
// Writes the ten recent entries as RECENT/NAMEn and RECENT/FOLDERn.
void WriteRecentProjects(IniFile& ini, const EditorSettings& settings);
// Writes the recent entries into the file at path, keeping everything else
// in it. A file that could not be read, now or when the settings were
// loaded from it, is not written (its keys are unknown, so writing would
// lose them): returns false.
bool SaveRecentProjects(const std::string& path, const EditorSettings& settings);
// Writes the five SETTINGS keys together (booleans as "1" and "0"); the
// background colour is written as held.
void WriteGridSettings(IniFile& ini, const EditorSettings& settings);

// Writes PUBLISH/SignCertificate into the file at path, keeping everything
// else in it; a file that exists but cannot be read is not written (false).
bool SaveSignCertificate(const std::string& path, const std::string& certificate);

// Puts {name, folder} at the head of the recent list. An entry of the same
// folder (letter case ignored) is moved to the front instead of being
// repeated; a new folder pushes the last entry out. The list keeps exactly
// ten entries.
void AddRecentProject(EditorSettings& settings, const std::string& name, const std::string& folder);

// One item of the Reopen submenu: the entry's index and its caption
// "<index> <folder>".
struct ReopenItem {
    int index = 0;
    std::string caption;
};
// The entries whose folder is set and exists, numbered by their place in
// the list, so missing folders leave gaps.
std::vector<ReopenItem> ReopenItems(const EditorSettings& settings,
                                    const std::function<bool(const std::string&)>& folderExists);

} // namespace orv
