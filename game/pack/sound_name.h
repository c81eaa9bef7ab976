// sound_name.h: from a sound's name to its entry in the sound archive.
#pragma once

#include <string>
#include <string_view>

namespace zindrel {

// "sounds/enter.ogg", "enter.ogg" and "enter" all give "enter.dat": a
// "sounds/" folder is dropped, a missing ".ogg" added, and the last three
// characters then become "dat".
std::string entry_name(std::string_view sound);

}  // namespace zindrel
