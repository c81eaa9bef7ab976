// soundpack.cpp: makes and checks the game's sound archive.
//
//   soundpack pack FOLDER ARCHIVE   pack FOLDER/*.ogg into ARCHIVE
//   soundpack check ARCHIVE         read ARCHIVE as the game does and list
//                                   what is missing, broken or unused
//   soundpack list                  the base names of every recording the
//                                   game needs, one a line
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/platform/sdl_platform.h"
#include "game/sound/archive.h"
#include "game/sound/pack.h"
#include "game/sound/play.h"
#include "game/sound/recordings.h"
#include "game/sound/sound_name.h"
#include "game/startup/error.h"
#include "game/startup/main.h"

namespace fs = std::filesystem;
using zindrel::Error;

namespace {

int pack(const fs::path& folder, const std::string& archive) {
  std::map<std::string, std::vector<std::uint8_t>> sounds;
  std::error_code error;
  for (const auto& file : fs::directory_iterator(folder, error)) {
    if (file.path().extension() != ".ogg" || !file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      throw Error(file.path().string() + ": cannot read");
    }
    sounds[file.path().stem().string()] = std::move(bytes);
  }
  if (error) throw Error(folder.string() + ": " + error.message());
  if (sounds.empty()) throw Error(folder.string() + ": no .ogg recordings");
  zindrel::write_pack(archive, sounds);
  std::printf("%s: %zu recordings\n", archive.c_str(), sounds.size());
  return 0;
}

int check(const std::string& path) {
  auto archive = zindrel::Archive::open(path);
  // Decoding needs an open mixer, not a sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  zindrel::SdlPlatform sdl;
  sdl.open_audio(zindrel::kAudioFormat);

  int faults = 0;
  std::set<std::string> needed;
  for (std::string_view base : zindrel::needed_recordings()) {
    needed.insert(zindrel::entry_name(base));
    try {
      std::vector<std::uint8_t> sound = zindrel::load_sound(*archive, base);
      try {
        zindrel::SdlPlatform::check_decodes(sound);
      } catch (const Error& e) {
        throw Error(path + ": entry " + zindrel::entry_name(base) + ": " +
                    e.what());
      }
    } catch (const Error& e) {
      std::printf("%s\n", e.what());
      ++faults;
    }
  }
  for (const std::string& name : archive->names()) {
    if (!needed.contains(name)) {
      std::printf("%s: entry %s: not used by the game\n", path.c_str(),
                  name.c_str());
      ++faults;
    }
  }
  if (faults != 0) {
    std::printf("%s: %d fault%s\n", path.c_str(), faults, faults == 1 ? "" : "s");
    return 1;
  }
  std::printf("%s: all %zu recordings present and playable\n", path.c_str(),
              needed.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "pack") return pack(args[1], args[2]);
    if (args.size() == 2 && args[0] == "check") return check(args[1]);
    if (args.size() == 1 && args[0] == "list") {
      for (std::string_view base : zindrel::needed_recordings()) {
        std::printf("%.*s\n", static_cast<int>(base.size()), base.data());
      }
      return 0;
    }
  } catch (const std::exception& e) {
    // Error carries its file; a library's own failure (a folder that
    // cannot be read, say) still ends in one line rather than an abort.
    std::fprintf(stderr, "soundpack: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: soundpack pack FOLDER ARCHIVE\n"
               "       soundpack check ARCHIVE\n"
               "       soundpack list\n");
  return 2;
}
