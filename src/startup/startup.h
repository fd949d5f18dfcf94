// Start-up: the run mode, the project folder of each mode, single-file
// unpacking and the editor settings file. The decisions here are portable;
// the Windows entry (app_win32.cpp) wires them to the platform.
#pragma once

#include "base/profile.h"
#include "base/report.h"
#include "base/stream.h"
#include "editor/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

inline constexpr const char* kProgramFileName = "Orvexa.exe";
inline constexpr const char* kSettingsFileName = "Orvexa.ini";
inline constexpr const char* kSingleFileFolderBase = "Orvexa";

enum class RunMode { Editor, Player, SingleFile };

// recordedName: the executable's "OriginalFilename", trimmed; fileName: its
// file name without folder, trimmed. A recorded name other than exactly
// "Orvexa.exe" plays (single-file when it is empty); the right recorded name
// under another file name (ignoring case) plays the folder it is in.
RunMode DecideRunMode(const std::string& recordedName, const std::string& fileName);

// The editor's project folder from the settings file, the command line and
// the documents folder; empty when none of them names an existing folder
// (the caller then asks with the folder dialog).
//   settings: [START] DefaultPath when the settings file exists, else empty.
std::string EditorProjectFolder(const std::string& settingsDefaultPath,
                                const std::vector<std::string>& args,
                                const std::string& personalFolder);

// The folder in the user's documents that keeps projects when the user
// lets the editor make one.
inline constexpr const char* kProjectsFolderName = "Orvexa Projects";
// The folder of the first project the editor starts in a folder that keeps
// projects.
inline constexpr const char* kFirstProjectName = "My Project";

// The folder the editor looked for and did not find: the settings' start
// folder when one is set, else the usual place in the documents folder.
std::string MissingStartFolder(const std::string& settingsDefaultPath,
                               const std::string& personalFolder);

// The first start's question: names the folder that is missing and says
// what each answer does (Yes makes projectsFolder, No picks another
// folder, Cancel ends the program).
std::string NoProjectFolderText(const std::string& missingFolder,
                                const std::string& projectsFolder);
// The folder picker's title on the first start.
inline constexpr const char* kPickProjectsFolderTitle =
    "Select the folder where your projects are kept. A new project is started in it (a folder "
    "that already holds a project is opened). Cancel closes Orvexa.";

// The project to open in a folder that keeps projects: the folder itself
// when it holds a project file, else its "My Project" folder, made when it
// is missing. Empty when that folder cannot be made.
std::string ProjectInProjectsFolder(const std::string& projectsFolder);

// Where the packed folder of a single-file executable lies. Its trailer (an
// int32, the offset of the packed folder) is the last four bytes of the
// file, or of what comes before the certificate table when the file is
// signed; between the packed folder and the trailer lie the zeros, fewer
// than 8, that make the file's length a multiple of 8. A file built without
// those zeros ends the packed folder at the trailer, and once signed may
// have up to 7 zero bytes between its trailer and the table. A position is
// taken only when the whole packed folder, every count, name and file
// size, walks from the offset exactly to the trailer (or to its padding).
// Nothing when no position does; offset and size then describe the packed
// folder without its padding. Throws StreamError when the file cannot be
// read.
struct PackedFolderPlace {
    int64_t offset = 0;
    int64_t size = 0;
};
std::optional<PackedFolderPlace> FindPackedFolder(Stream& file, int64_t fileSize);

// Unpacks a single-file executable: creates the first free "Orvexa" + N
// folder in tempBase, copies the executable there as "autorun.exe", reads
// the packed folder that FindPackedFolder finds and
// unpacks it. Returns the folder, or empty after reporting (5507 folder,
// 5508 copy, 103 damaged trailer or read failure, or the unpacker's own
// report). createdFolder receives the folder that was created, if any, so
// it can be removed at the end of the run whatever happened.
std::string UnpackSingleFile(const std::string& exePath, const std::string& tempBase,
                             Reporter& reporter, std::string& createdFolder);

} // namespace orv
