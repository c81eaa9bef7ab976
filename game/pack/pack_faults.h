// pack_faults.h: what keeps the game from playing a sound archive.
#pragma once

#include <string>
#include <vector>

#include "game/pack/archive.h"

namespace zindrel {

struct PackFault {
  std::string file;  // the recording's file name, "c.ogg"
  std::string why;   // "missing", or why it cannot be read or decoded
};

// Every recording the game needs that `archive` lacks, and every recording
// of the game's that it holds but that cannot be read, inflated or decoded
// to its end, in the order of recordings(). Entries the game never reads
// are no fault here. Empty when the game can play every recording.
std::vector<PackFault> pack_faults(const Archive& archive);

}  // namespace zindrel
