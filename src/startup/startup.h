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

// Where the packed folder of a single-file executable lies: the offset that
// its trailer (int32, the file's last four bytes, or when the file is signed
// the last four in front of its certificate table and up to 7 zero bytes of
// padding) points to, and its length up to the trailer. Nothing when no
// candidate points past the program's headers at a plausible packed folder.
// Throws StreamError when the file cannot be read.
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
