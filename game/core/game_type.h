// game_type.h: the four modes of a game, the keys each one draws from.
#pragma once

namespace zindrel {

// As the mode menu offers them, from its first item.
enum class GameType { arrows = 1, letters, numbers, random };
inline constexpr GameType kGameTypes[] = {GameType::arrows, GameType::letters,
                                          GameType::numbers, GameType::random};

// The name of the mode's item in the mode menu, which is the base name of
// its recording: "arrows".
constexpr const char* game_type_name(GameType type) {
  switch (type) {
    case GameType::arrows:
      return "arrows";
    case GameType::letters:
      return "letters";
    case GameType::numbers:
      return "numbers";
    case GameType::random:
      return "random";
  }
  return "arrows";
}

}  // namespace zindrel
