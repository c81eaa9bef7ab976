// packs.h: sound archives and scenes for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/startup/state.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_dir.h"

namespace zindrel::testing {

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

// Writes a sound archive at `path` in which every recording the game needs is
// the real recording `tone`, a file of tests/fixtures, except those that
// `others` gives another fixture.
void write_tone_pack(const std::string& path, const std::string& tone,
                     const std::map<std::string, std::string>& others = {});

// The path of `name` in tests/fixtures.
std::string fixture_path(const std::string& name);

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The game's state on a fake platform, with a fake pack open.
struct Rig {
  explicit Rig(const std::map<std::string, double>& lengths = {},
               double length = 0.5);
  TempDir dir;  // holds the pack
  FakePlatform os;
  State s{os};
};

}  // namespace zindrel::testing
