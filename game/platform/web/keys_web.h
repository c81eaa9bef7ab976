// keys_web.h: the page's keys as the game knows them.
#pragma once

#include <span>
#include <string_view>

namespace zindrel {

struct WebKey {
  const char* code;  // the browser's name of the key's place on the board
  int symbol;        // the SDL 1.2 key symbol the desktop game gets for it
};

// Every key the game reacts to, by where it is on the keyboard, not by
// what it types: as on the desktop, shift+a is still a, and a French
// board's A key is where the Q is on an English one.
std::span<const WebKey> web_keys();

// The symbol of `code`, or 0 for a key the game never asks for.
int key_symbol(std::string_view code);

}  // namespace zindrel
