// packs.h: sound archives and scenes for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/startup/state.h"
#include "tests/support/fake_platform.h"

namespace zindrel::testing {

// A new empty folder under the system's temporary folder, for the tests
// that run on real files.
std::string temp_dir();

// A sound archive, in memory, holding a fake recording for every recording
// the game needs, each `length` seconds long unless `lengths` says
// otherwise.
std::vector<std::uint8_t> fake_pack(const std::map<std::string, double>& lengths = {},
                                    double length = 0.5);

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The game's state on a fake platform whose folder holds a fake pack as
// "sounds.dat" (open in s.zf) and a countdown track.
struct Rig {
  explicit Rig(const std::map<std::string, double>& lengths = {},
               double length = 0.5);
  FakePlatform os;
  State s{os};
};

}  // namespace zindrel::testing
