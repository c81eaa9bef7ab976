// announcement.h: what the game says before each level.
#pragma once

#include <string>
#include <vector>

namespace zindrel {

// "This is level `level`, you have `seconds` seconds, there will be `count`
// items in this sequence", as the sound names that say it.
std::vector<std::string> announcement(int level, int seconds, int count);

}  // namespace zindrel
