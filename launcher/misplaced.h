// misplaced.h: what a player most likely meant by a pack in the wrong place
// or under a near-miss name, and what to do about it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zindrel::launcher {

namespace fs = std::filesystem;

// Why the pack folder `pack`, which holds no sounds.dat, cannot be played,
// from what it holds instead: a sounds.dat one folder down, a Sounds.dat, a
// ZIP that holds one or is one under another name, another .dat file, or
// recordings not yet packed; each with what to do. Without any of those,
// that a pack holds its recordings in PACK/sounds.dat.
std::string without_archive(const fs::path& pack);

// For a voice `name` that none of `folders` holds: "" unless one of them
// holds a sounds.dat straight in it, a pack without its folder; then where
// to move it.
std::string loose_archive(const std::string& name,
                          const std::vector<fs::path>& folders);

}  // namespace zindrel::launcher
