// load_sound.cpp: reading a recording's entry and inflating it.
#include "game/pack/load_sound.h"

#include <string>

#include "game/pack/inflate.h"
#include "game/pack/sound_name.h"

namespace zindrel {

std::vector<std::uint8_t> load_sound(const Archive& archive,
                                     std::string_view osound) {
  const std::string entry = entry_name(osound);
  std::vector<std::uint8_t> packed = archive.read(entry, kMaxEntryBytes);
  return inflate_zlib(packed, kMaxEntryBytes,
                      archive.path() + ": entry " + entry + ": ");
}

}  // namespace zindrel
