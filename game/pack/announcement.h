// announcement.h: what the game says before each level, as recordings.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace zindrel {

// "This is level `level`, you have `seconds` seconds, there will be `count`
// items in this sequence", as the sound names that say it; the numbers in
// the words of a pack whose whole-number recordings are `whole` (getnumbers).
std::vector<std::string> announcement(int level, int seconds, int count,
                                      const std::set<int>& whole);

}  // namespace zindrel
