// unpack.cpp: a sound archive back into a folder of recordings, so that a
// new pack can start from the game's own music and effects.
#include <fstream>
#include <map>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/pack/recordings.h"
#include "game/pack/sound_name.h"
#include "tools/commands.h"

namespace fs = std::filesystem;

namespace zindrel {

std::size_t unpack(const std::string& archive, const fs::path& folder,
                   std::ostream& warnings) {
  auto pack = Archive::open(archive);
  // Everything is read, and every place looked at, before the first file
  // is written: an unpack either writes them all or leaves the folder as
  // it was.
  std::map<fs::path, std::vector<std::uint8_t>> sounds;
  std::size_t taken = 0;
  for (const std::string& entry : pack->names()) {
    const std::string base = base_name(entry);
    // Only the game's own names: an entry named "../x.dat" stays inside.
    if (find_recording(base) == nullptr) {
      warnings << archive << ": entry " << entry
               << ": skipped: not a recording the game plays\n";
      continue;
    }
    const fs::path file = folder / (base + ".ogg");
    std::error_code error;
    if (fs::exists(fs::symlink_status(file, error))) {
      warnings << utf8(file) << ": already there\n";
      ++taken;
      continue;
    }
    sounds[file] = load_sound(*pack, base);
  }
  if (taken > 0) {
    throw Error(utf8(folder) + ": " + std::to_string(taken) + " of the " +
                std::to_string(taken + sounds.size()) + " recordings " +
                (taken == 1 ? "is" : "are") +
                " already there, so none was written: unpack writes no file "
                "over another; unpack into a new folder, or move those away");
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw Error(utf8(folder) + ": " + error.message());
  for (const auto& [file, sound] : sounds) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(sound.data()),
              static_cast<std::streamsize>(sound.size()));
    out.close();
    if (!out) {
      fs::remove(file, error);  // no recording is left half-written
      throw Error(utf8(file) + ": cannot write");
    }
  }
  return sounds.size();
}

}  // namespace zindrel
