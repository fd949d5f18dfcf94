// The program's run from start to end: the run mode, the project folder,
// loading the project, and the player or the editor. Start-up owns the
// order of the steps and the messages between them; it creates the
// player's context and hands it down.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

// The program's parameters (without its own name), asked for only by the
// editor: the player ignores them, and reading the command line needs a
// library the player's start can do without.
using ProgramArguments = std::function<std::vector<std::string>()>;

// The whole run; returns the process exit code.
int RunOrvexa(const ProgramArguments& args);

} // namespace orv
