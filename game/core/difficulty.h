// difficulty.h: the difficulties of a game and the time each allows.
#pragma once

namespace zindrel {

inline constexpr int kLevels = 20;  // a game is won at the end of the last
inline constexpr int kAddedPerLevel =
    2;  // keys each level adds to the sequence

// As the difficulty menu offers them, from its first item.
enum class Difficulty { easy = 1, normal, hard };
inline constexpr Difficulty kDifficulties[] = {
    Difficulty::easy, Difficulty::normal, Difficulty::hard};

// The seconds each level takes off the limit: five at easy, one fewer for
// each harder difficulty.
constexpr int time_step(Difficulty difficulty) {
  return 5 - (static_cast<int>(difficulty) - 1);
}

// The first level's limit: one step for every level, since each level takes
// a step off and the last is left with one.
constexpr int first_level_seconds(Difficulty difficulty) {
  return kLevels * time_step(difficulty);
}

// Level `level`'s limit, the first level's less a step for each level before.
constexpr int level_seconds(Difficulty difficulty, int level) {
  return first_level_seconds(difficulty) - (level - 1) * time_step(difficulty);
}

// The name of the difficulty's item in the difficulty menu, which is the base
// name of its recording: "easy".
constexpr const char* difficulty_name(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::easy:
      return "easy";
    case Difficulty::normal:
      return "normal";
    case Difficulty::hard:
      return "hard";
  }
  return "easy";
}

}  // namespace zindrel
