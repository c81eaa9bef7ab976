// answer_keys.h: the keys a player answers with, and the recordings that
// name them.
#pragma once

#include <string>
#include <vector>

namespace zindrel {

struct AnswerKey {
  int sym;           // its SDL 1.2 key symbol
  std::string name;  // the base name of the recording that names it: "lshift"
  std::string said;  // what the key is called to a person: "left Shift"
};

// The 47 keys that count as answers: the letters, the other named keys and
// the digits, in that order. Right Alt, Space, Escape, the keypad and the
// rest are never taken.
const std::vector<AnswerKey>& answer_keys();

}  // namespace zindrel
