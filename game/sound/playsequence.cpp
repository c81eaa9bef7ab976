// playsequence.cpp: lists of sounds that Return or Space cuts short.
#include "game/input/input.h"
#include "game/sound/play.h"
#include "game/sound/sequence.h"

namespace zindrel {

void playsequence(State& s, const std::vector<std::string>& args) {
  for (const std::string& item : args) {
    play(s, item, 4, Repeat::once, Wait::none);
    while (s.os.playing(4)) {
      piggy(s);
      if (key_pressed(s, kReturn) || key_pressed(s, kSpace)) {
        s.os.halt(4);
        return;
      }
      // Keys are read every kSequencePoll seconds, which spaces the items
      // and groups the keys as the player knows them.
      pause_for(s, kSequencePoll);
    }
  }
}

std::set<int> whole_numbers(const State& s) {
  return s.zf ? whole_numbers(s.zf->names()) : std::set<int>{};
}

void playnumbers(State& s, int number) {
  for (const std::string& word : getnumbers(number, whole_numbers(s))) {
    play(s, word, 3, Repeat::once, Wait::until_silent);
  }
}

}  // namespace zindrel
