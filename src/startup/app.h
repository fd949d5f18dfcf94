// The program's run from start to end: the run mode, the project folder,
// loading the project, and the player or the editor. Start-up owns the
// order of the steps and the messages between them; it creates the
// player's context and hands it down.
#pragma once

#include <string>
#include <vector>

namespace orv {

// The whole run; returns the process exit code.
int RunOrvexa(const std::vector<std::string>& args);

} // namespace orv
