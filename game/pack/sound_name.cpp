// sound_name.cpp: the name rule of the sound archive.
#include "game/pack/sound_name.h"

namespace zindrel {

std::string entry_name(std::string_view sound) {
  constexpr std::string_view folder = "sounds/";
  std::string name(sound);
  // Callers put the folder at the front; the game has always cut the first
  // seven characters whenever the folder appears at all.
  if (name.find(folder) != std::string::npos) name.erase(0, folder.size());
  if (name.find(".ogg") == std::string::npos) name += ".ogg";
  // The last three characters give way, whatever they are.
  constexpr std::string_view extension = "dat";
  name.replace(name.size() - extension.size(), extension.size(), extension);
  return name;
}

std::string base_name(std::string_view entry) {
  constexpr std::string_view extension = ".dat";
  if (!entry.ends_with(extension)) return "";
  entry.remove_suffix(extension.size());
  return std::string(entry);
}

}  // namespace zindrel
