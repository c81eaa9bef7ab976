// keys_web.cpp: the browser's key codes and the SDL 1.2 symbols of the
// game's 47 keys, Escape, Space and the right Alt, which the desktop game
// tells from the left one.
#include "game/platform/web/keys_web.h"

#include <array>

#include "game/core/key_symbols.h"

namespace zindrel {
namespace {

constexpr std::array<WebKey, 50> kKeys = {{
    {"KeyA", 'a'},
    {"KeyB", 'b'},
    {"KeyC", 'c'},
    {"KeyD", 'd'},
    {"KeyE", 'e'},
    {"KeyF", 'f'},
    {"KeyG", 'g'},
    {"KeyH", 'h'},
    {"KeyI", 'i'},
    {"KeyJ", 'j'},
    {"KeyK", 'k'},
    {"KeyL", 'l'},
    {"KeyM", 'm'},
    {"KeyN", 'n'},
    {"KeyO", 'o'},
    {"KeyP", 'p'},
    {"KeyQ", 'q'},
    {"KeyR", 'r'},
    {"KeyS", 's'},
    {"KeyT", 't'},
    {"KeyU", 'u'},
    {"KeyV", 'v'},
    {"KeyW", 'w'},
    {"KeyX", 'x'},
    {"KeyY", 'y'},
    {"KeyZ", 'z'},
    {"Digit0", '0'},
    {"Digit1", '1'},
    {"Digit2", '2'},
    {"Digit3", '3'},
    {"Digit4", '4'},
    {"Digit5", '5'},
    {"Digit6", '6'},
    {"Digit7", '7'},
    {"Digit8", '8'},
    {"Digit9", '9'},
    {"Tab", kTab},
    {"Enter", kReturn},
    {"Escape", kEscape},
    {"Space", kSpace},
    {"ArrowUp", kUp},
    {"ArrowDown", kDown},
    {"ArrowRight", kRight},
    {"ArrowLeft", kLeft},
    {"ShiftRight", kRightShift},
    {"ShiftLeft", kLeftShift},
    {"ControlRight", kRightCtrl},
    {"ControlLeft", kLeftCtrl},
    {"AltLeft", kLeftAlt},
    {"AltRight", kRightAlt},
}};

}  // namespace

std::span<const WebKey> web_keys() { return kKeys; }

int key_symbol(std::string_view code) {
  for (const WebKey& key : kKeys) {
    if (code == key.code) return key.symbol;
  }
  return 0;
}

}  // namespace zindrel
