// pack.h: writing a sound archive.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zindrel {

// Writes `path` as a sound archive: for each base name, an entry named
// "<base>.dat" holding the sound file's bytes as one zlib stream. Entries
// are stored, not deflated again: the zlib stream is already compressed.
// Throws Error naming the file on failure; a half-written archive is removed.
void write_pack(const std::string& path,
                const std::map<std::string, std::vector<std::uint8_t>>& sounds);

}  // namespace zindrel
