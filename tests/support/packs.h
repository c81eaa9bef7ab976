// packs.h: sound archives and scenes for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/startup/state.h"
#include "tests/support/fake_platform.h"

namespace zindrel::testing {

// A new empty folder under the system's temporary folder.
std::string temp_dir();

// Writes a sound archive at `path` holding a fake recording for every
// recording the game needs, each `length` seconds long unless `lengths`
// says otherwise.
void write_fake_pack(const std::string& path,
                     const std::map<std::string, double>& lengths = {},
                     double length = 0.5);

// Writes a ZIP archive whose entries hold exactly the given bytes (no zlib
// stream around them), for making damaged sound archives.
void write_raw_zip(const std::string& path,
                   const std::map<std::string, std::vector<std::uint8_t>>& entries);

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The game's state on a fake platform, with a fake pack open.
struct Rig {
  explicit Rig(const std::map<std::string, double>& lengths = {},
               double length = 0.5);
  ~Rig();
  std::string dir;  // holds the pack; removed with the rig
  FakePlatform os;
  State s{os};
};

}  // namespace zindrel::testing
