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
// Every recording is mixed at this rate; a pack's recordings are made at it.
inline constexpr AudioFormat kAudioFormat{44100, kAudioS16Native, 2, 2048};

}  // namespace zindrel
