// recordings.cpp: the one list of the game's recordings.
#include "game/sound/recordings.h"

namespace zindrel {

const std::vector<std::string_view>& needed_recordings() {
  static const std::vector<std::string_view> names = {
      // The spoken menu.
      "menumusic", "move", "boing", "enter",
      // The main menu and the mode menus.
      "intro", "menuintro", "play", "helpfile", "exit", "thanks", "modemenu",
      "arrows", "letters", "numbers", "random", "backtothemainmenu",
      "gametype", "easy", "normal", "hard", "playmode", "playhole",
      "playlast",
      // Number words; the digits double as key names.
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
      "13", "14", "15", "16", "17", "18", "19", "20", "30", "40", "50", "60",
      "70", "80", "90", "hundred", "and", "thousand",
      // Key names other than the digits.
      "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
      "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "tab",
      "return", "up", "down", "left", "right", "lshift", "rshift", "lctrl",
      "rctrl", "alt",
      // The game's announcements and feedback.
      "thisislevel", "youhave", "seconds", "therewillbe", "items",
      "inthissequence", "yoursequenceis", "begin", "levelup", "win", "wrong",
      "lose"};
  return names;
}

}  // namespace zindrel
