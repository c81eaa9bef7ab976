// recordings.h: every recording that the game plays.
#pragma once

#include <string_view>
#include <vector>

namespace zindrel {

// The base names ("enter", "7", "lshift", ...) of every recording the sound
// archive must hold, each once. The sound-pack tool checks archives against
// this list, and the build packs exactly these.
const std::vector<std::string_view>& needed_recordings();

}  // namespace zindrel
