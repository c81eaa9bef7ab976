// mainmenu.cpp: the top level of the game once the window is open.
#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/input/input.h"
#include "game/menus/menu.h"
#include "game/menus/menus.h"
#include "game/sound/play.h"

namespace zindrel {
namespace {

std::unique_ptr<Archive> open_archive(State& s) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = s.os.read_file(kArchiveFile, kMaxArchiveBytes);
  } catch (const Error& e) {
    throw Error(std::string(kArchiveFile) +
                ": cannot open the sound archive: " + e.what());
  }
  return Archive::open_bytes(std::move(bytes), kArchiveFile);
}

// Plays the opening introduction on channel 1 until it ends or Space cuts
// it short. Other keys are left recorded for the main menu's first pass.
void introduction(State& s) {
  play(s, "intro", 1, Repeat::once, Wait::none);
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

[[noreturn]] void leave(State& s) {
  play(s, "thanks", 4, Repeat::once, Wait::until_silent);
  s.zf.reset();
  s.os.stop_video();
  throw Exit{0};
}

// The help document's path: "readme.txt" in the working directory.
std::string help_path(State& s) {
  return s.os.working_directory() + kPathSeparator + kHelpFile;
}

}  // namespace

void mainmenu(State& s) {
  s.zf = open_archive(s);
  introduction(s);
  while (true) {
    piggy(s);
    switch (menu(s, {"play", "helpfile", "exit"}, "menuintro")) {
      case 1:
        gamemodes(s);
        break;
      case 2:
        s.os.open_document(help_path(s));
        break;
      case 3:
        leave(s);
    }
  }
}

}  // namespace zindrel
