// difficulty.h: the difficulties of a game and the time each allows.
#pragma once

namespace zindrel {

inline constexpr int kLevels = 20;  // a game is won at the end of the last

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

}  // namespace zindrel
