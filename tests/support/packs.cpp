// packs.cpp: test archives.
#include "tests/support/packs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "game/sound/pack.h"
#include "game/sound/recordings.h"

namespace zindrel::testing {

std::string temp_dir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "zindrel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  return pattern;
}

std::vector<std::uint8_t> fake_pack(const std::map<std::string, double>& lengths,
                                    double length) {
  Entries sounds;
  for (std::string_view base : needed_recordings()) {
    sounds[std::string(base)] = fake_sound(std::string(base), length);
  }
  for (const auto& [base, seconds] : lengths) {
    sounds[base] = fake_sound(base, seconds);
  }
  return pack_bytes(sounds);
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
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
