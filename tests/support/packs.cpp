// packs.cpp: test archives.
#include "tests/support/packs.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "game/sound/pack.h"
#include "game/sound/recordings.h"

namespace zindrel::testing {

void write_fake_pack(const std::string& path,
                     const std::map<std::string, double>& lengths,
                     double length) {
  std::map<std::string, std::vector<std::uint8_t>> sounds;
  for (std::string_view base : needed_recordings()) {
    sounds[std::string(base)] = fake_sound(std::string(base), length);
  }
  for (const auto& [base, seconds] : lengths) {
    sounds[base] = fake_sound(base, seconds);
  }
  write_pack(path, sounds);
}

void write_raw_zip(
    const std::string& path,
    const std::map<std::string, std::vector<std::uint8_t>>& entries) {
  std::filesystem::remove(path);
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, &code);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : entries) {
    void* copy = std::malloc(bytes.size() + 1);
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

void write_tone_pack(const std::string& path, const std::string& tone,
                     const std::map<std::string, std::string>& others) {
  const std::vector<std::uint8_t> bytes = read_file(fixture_path(tone));
  std::map<std::string, std::vector<std::uint8_t>> sounds;
  for (std::string_view base : needed_recordings()) {
    sounds[std::string(base)] = bytes;
  }
  for (const auto& [base, name] : others) {
    sounds[base] = read_file(fixture_path(name));
  }
  write_pack(path, sounds);
}

std::string fixture_path(const std::string& name) {
  return std::string(ZINDREL_FIXTURES) + "/" + name;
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
  write_fake_pack(dir.path() + "/sounds.dat", lengths, length);
  s.zf = Archive::open(dir.path() + "/sounds.dat");
}

}  // namespace zindrel::testing
