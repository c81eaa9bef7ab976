// facts.h: what the game, its launcher and its tools all agree on.
#pragma once

#include "game/core/audio_format.h"

namespace zindrel {

// The three files of a data folder: the sound archive, the countdown track
// streamed during a level, and the help document.
inline constexpr const char* kArchiveFile = "sounds.dat";
inline constexpr const char* kCountdownFile = "countdown.ogg";
inline constexpr const char* kHelpFile = "readme.txt";

inline constexpr const char* kCaption = "Zindrel. By Corvath.";
inline constexpr int kWindowWidth = 400;
inline constexpr int kWindowHeight = 300;
// A game: kLevels levels, each adding kAddedPerLevel keys to the sequence.
// A difficulty's time step, in seconds, is kEasyStep at easy and one less at
// each harder one; the first level gives a step for every level, and each
// level after it one step less, so the last is left with one step.
inline constexpr int kLevels = 20;
inline constexpr int kAddedPerLevel = 2;
inline constexpr int kEasyStep = 5;
// The difficulties, easiest first: difficulty 1 is easy. Each is also the
// name of its menu item's recording.
inline constexpr const char* kDifficulties[] = {"easy", "normal", "hard"};

constexpr int time_step(int difficulty) { return kEasyStep - (difficulty - 1); }
// Level `level`'s time limit, in seconds, at `difficulty` (1 easy).
constexpr int time_limit(int difficulty, int level) {
  return (kLevels - (level - 1)) * time_step(difficulty);
}

// Every recording is mixed at this rate; a pack's recordings are made at it.
inline constexpr AudioFormat kAudioFormat{44100, kAudioS16Native, 2, 2048};

}  // namespace zindrel
