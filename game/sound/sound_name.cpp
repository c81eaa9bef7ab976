// sound_name.cpp: the name rule of the sound archive.
#include "game/sound/sound_name.h"

namespace zindrel {

std::string entry_name(std::string_view sound) {
  constexpr std::string_view folder = "sounds/";
  std::string name(sound);
  // Callers put the folder at the front; the game has always cut the first
  // seven characters whenever the folder appears at all.
  if (name.find(folder) != std::string::npos) name.erase(0, folder.size());
  if (name.find(".ogg") == std::string::npos) name += ".ogg";
  name.replace(name.size() - 3, 3, "dat");
  return name;
}

}  // namespace zindrel
