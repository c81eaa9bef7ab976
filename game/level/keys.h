// keys.h: the keys a player can answer with and the items each mode draws.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zindrel {

// Key symbol to key name for the 47 keys that count as answers. Right Alt,
// Space, Escape, the keypad and the rest have no entry and are never taken.
std::map<int, std::string> key_table();

// The items of the mode `gametype`, in the order their indices pick them.
// Throws Error if `gametype` is empty or not one of the four modes.
const std::vector<std::string>& items(
    const std::optional<std::string>& gametype);

}  // namespace zindrel
