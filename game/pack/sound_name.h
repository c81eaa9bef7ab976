// sound_name.h: from a sound's name to its entry in the sound archive.
#pragma once

#include <string>
#include <string_view>

namespace zindrel {

// "sounds/enter.ogg", "enter.ogg" and "enter" all give "enter.dat": a
// "sounds/" folder is dropped, a missing ".ogg" added, and the last three
// characters then become "dat".
std::string entry_name(std::string_view sound);

// The way back, for the archive's own entries: "enter.dat" gives "enter".
// Empty for a name that does not end in ".dat" or has nothing before it,
// which is no recording of the game.
std::string base_name(std::string_view entry);

}  // namespace zindrel
