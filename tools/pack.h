// pack.h: making sound archives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zindrel {

using Entries = std::map<std::string, std::vector<std::uint8_t>>;

// A ZIP archive, in memory, that stores each entry's bytes as they are
// (compression method 0). Throws Error on failure.
std::vector<std::uint8_t> store_zip(const Entries& entries);

// A sound archive, in memory: for each base name, an entry named
// "<base>.dat" holding the sound file's bytes as one zlib stream. Entries
// are stored, not deflated again: the zlib stream is already compressed.
std::vector<std::uint8_t> pack_bytes(const Entries& sounds);

// Writes pack_bytes(sounds) to `path`. Throws Error naming the file on
// failure; a half-written archive is removed.
void write_pack(const std::filesystem::path& path, const Entries& sounds);

}  // namespace zindrel
