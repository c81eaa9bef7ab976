// packs.h: sound archives and scenes for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/state/state.h"
#include "tests/support/fake_platform.h"

namespace zindrel::testing {

// A sound archive, in memory, holding a fake recording for every recording
// the game needs, each `length` seconds long unless `lengths` says
// otherwise.
std::vector<std::uint8_t> fake_pack(
    const std::map<std::string, double>& lengths = {}, double length = 0.5);

// Writes a sound archive at `path` in which every recording the game needs is
// the real recording `tone`, a file of tests/fixtures, except those that
// `others` gives another fixture.
void write_tone_pack(const std::string& path, const std::string& tone,
                     const std::map<std::string, std::string>& others = {});

// The path of `name` in tests/fixtures, and its bytes.
std::string fixture_path(const std::string& name);
std::vector<std::uint8_t> fixture(const std::string& name);

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path,
                const std::vector<std::uint8_t>& bytes);

// The game's state on a fake platform whose folder holds a fake pack as
// "sounds.dat" (open in s.zf) and a countdown track.
struct Rig {
  explicit Rig(const std::map<std::string, double>& lengths = {},
               double length = 0.5);
  FakePlatform os;
  State s{os};
};

}  // namespace zindrel::testing
