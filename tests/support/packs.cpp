// packs.cpp: test archives.
#include "tests/support/packs.h"

#include <fstream>
#include <iterator>

#include "game/pack/recordings.h"
#include "tools/pack.h"

namespace zindrel::testing {

std::vector<std::uint8_t> fake_pack(
    const std::map<std::string, double>& lengths, double length) {
  Entries sounds;
  for (std::string_view base : needed_recordings()) {
    sounds[std::string(base)] = fake_sound(std::string(base), length);
  }
  for (const auto& [base, seconds] : lengths) {
    sounds[base] = fake_sound(base, seconds);
  }
  return pack_bytes(sounds);
}

void write_tone_pack(const std::string& path, const std::string& tone,
                     const std::map<std::string, std::string>& others) {
  const std::vector<std::uint8_t> bytes = fixture(tone);
  Entries sounds;
  for (std::string_view base : needed_recordings()) {
    sounds[std::string(base)] = bytes;
  }
  for (const auto& [base, name] : others) {
    sounds[base] = fixture(name);
  }
  write_pack(path, sounds);
}

std::string fixture_path(const std::string& name) {
  return std::string(ZINDREL_FIXTURES) + "/" + name;
}

std::vector<std::uint8_t> fixture(const std::string& name) {
  return read_file(fixture_path(name));
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path,
                const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Rig::Rig(const std::map<std::string, double>& lengths, double length) {
  os.files["sounds.dat"] = fake_pack(lengths, length);
  os.files["countdown.ogg"] = fake_sound("countdown", os.music_length);
  s.zf = Archive::open_bytes(os.files["sounds.dat"], "sounds.dat");
}

}  // namespace zindrel::testing
