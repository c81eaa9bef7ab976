// recordings.h: every recording that the game plays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zindrel {

// What kind of sound a recording is, which decides how a pack is checked.
enum class Kind {
  speech,  // a voice alone: it starts at once and is as loud as the rest
  prompt,  // a short sound that answers a key: it starts at once
  effect,  // a sound of the game's own, answering no key
  music,   // music alone
  mixed,   // music with a voice mixed in
};

struct Recording {
  std::string name;     // base name: "enter", "7", "lshift"
  std::string purpose;  // what the game plays it for, in sentences, told to pack makers
  Kind kind;
  bool optional;  // a pack may leave it out
  // Limits a recording is made to: it lasts at least `shortest` seconds and
  // less than `longest`, and has `channels` channels; 0 sets no limit.
  double shortest = 0;
  double longest = 0;
  int channels = 0;
};

// The words of a kind, for people and scripts: "speech", "prompt", ...
const char* kind_name(Kind kind);

// Every recording the game can play, each once: the ones a pack must hold,
// in the order of needed_recordings(), then the optional ones ("and",
// "thousand", the whole numbers "21" to "99" and "100").
const std::vector<Recording>& recordings();

// The recording named `name` ("enter", not "enter.ogg"), or nullptr when
// the game plays none of that name.
const Recording* find_recording(std::string_view name);

// The base names ("enter", "7", "lshift", ...) of every recording the sound
// archive must hold, each once. The sound-pack tool checks archives against
// this list, and the build packs exactly these and the optional ones.
const std::vector<std::string_view>& needed_recordings();

}  // namespace zindrel
