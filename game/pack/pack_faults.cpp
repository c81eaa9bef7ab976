// pack_faults.cpp: reading every recording of an archive as the game will.
#include "game/pack/pack_faults.h"

#include <set>

#include "game/core/error.h"
#include "game/pack/load_sound.h"
#include "game/pack/recordings.h"
#include "game/pack/sound_name.h"
#include "game/pack/vorbis.h"

namespace zindrel {

std::vector<PackFault> pack_faults(const Archive& archive) {
  const std::vector<std::string> names = archive.names();
  const std::set<std::string> entries(names.begin(), names.end());
  std::vector<PackFault> faults;
  for (const Recording& r : recordings()) {
    const std::string file = r.name + ".ogg";
    const std::string entry = entry_name(r.name);
    if (!entries.contains(entry)) {
      if (!r.optional) faults.push_back({file, "missing"});
      continue;
    }
    try {
      check_vorbis(load_sound(archive, r.name));
    } catch (const Error& e) {
      // The fault is told by the recording's file: the archive and entry
      // the reader names are the caller's to give, in the player's terms.
      std::string why = e.what();
      const std::string where = archive.path() + ": entry " + entry + ": ";
      if (why.starts_with(where)) why.erase(0, where.size());
      faults.push_back({file, why});
    }
  }
  return faults;
}

}  // namespace zindrel
