/*
 * Builds full paths for the playing project by joining its folder with the project file name or a
 * stored name.
 */
#include "player/context.h"

#include "base/path.h"

namespace orv::player {

std::string PlayerContext::ProjectFile() const {
    return MakeProjectPath(projectFolder, model::kProjectFileName);
}

std::string PlayerContext::Joined(const std::string& name) const {
    return MakeProjectPath(projectFolder, name);
}

} // namespace orv::player
