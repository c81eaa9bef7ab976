// state.h: the values that the game's operations share.
#pragma once

#include <memory>
#include <optional>
#include "game/core/game_type.h"
#include "game/pack/archive.h"
#include "game/platform/platform.h"

namespace zindrel {

// One record for the whole process. Every operation of the game is handed it;
// none reaches for a global.
struct State {
  explicit State(Platform& platform) : os(platform) {}

  Platform& os;
  int keypress = 0;   // last key recorded by piggy and not consumed; 0: none
  double mvol = 0.5;  // menu music volume, 0 to 1
  std::optional<GameType> gametype;  // empty until the mode menu chose one
  std::unique_ptr<Archive> zf;       // the sound archive; empty until open
};

}  // namespace zindrel
