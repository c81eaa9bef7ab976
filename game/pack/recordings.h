// recordings.h: every recording that the game plays.
#pragma once

#include <limits>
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

// "speech", "prompt", "effect", "music", "mixed": a kind as the sound-pack
// tool prints it.
std::string_view kind_name(Kind kind);

// How long a recording may last, in seconds.
struct Length {
  double min_seconds = 0;
  double max_seconds = std::numeric_limits<double>::infinity();
};

// The sound of a right key must end before the next key of fast typing.
inline constexpr Length kEnterLength{0, 0.150};
// A key's name is said for every item of a sequence that is that key: the
// longest of the game's own voices, "left Ctrl" in Spanish, lasts 1.5 s.
inline constexpr Length kKeyNameLength{0, 3};
// The menu music is looped for as long as a menu is open.
inline constexpr Length kMenuMusicLength{20, 40};

struct Recording {
  std::string name;  // base name: "enter", "7", "lshift"
  std::string
      purpose;  // what the game plays it for, in sentences, told to pack makers
  Kind kind;
  bool optional;     // a pack may leave it out
  Length length;     // any, unless the game needs it shorter or longer
  int channels = 0;  // any number, unless the game needs these
};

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
