// mainmenu.cpp: the top level of the game once the window is open.
#include <filesystem>

#include "game/input/input.h"
#include "game/menus/menu.h"
#include "game/menus/menus.h"
#include "game/sound/play.h"
#include "game/startup/error.h"

namespace zindrel {
namespace {

// Plays the opening introduction on channel 1 until it ends or Space cuts
// it short. Other keys are left recorded for the main menu's first pass.
void introduction(State& s) {
  play(s, "sounds/intro.ogg", 1, 0, 0);
  while (true) {
    piggy(s);
    if (key_pressed(s, kSpace)) {
      s.os.halt(1);
      return;
    }
    if (!s.os.playing(1)) return;
    s.os.wait(kNever, 1);
  }
}

void help(State& s) {
  const std::string path = help_path(s);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    const bool there = std::filesystem::exists(path, ignored);
    throw Error(path + ": cannot open the help document: " +
                (there ? "not a file" : "no such file"));
  }
  s.os.open_document(path);
}

[[noreturn]] void leave(State& s) {
  play(s, "thanks.ogg", 4, 0, 1);
  s.zf.reset();
  s.os.stop_video();
  throw Exit{0};
}

}  // namespace

std::string help_path(State& s) {
  return s.os.working_directory() +
         static_cast<char>(std::filesystem::path::preferred_separator) +
         "readme.txt";
}

void mainmenu(State& s) {
  s.zf = Archive::open("sounds.dat");
  introduction(s);
  while (true) {
    piggy(s);
    switch (menu(s, {"play", "helpfile", "exit"}, "menuintro.ogg")) {
      case 1:
        gamemodes(s);
        break;
      case 2:
        help(s);
        break;
      case 3:
        leave(s);
    }
  }
}

}  // namespace zindrel
