// keys.cpp: the key table and the four item lists.
#include "game/level/keys.h"

#include "game/pack/answer_keys.h"

namespace zindrel {
namespace {

std::vector<std::string> letters() {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  return names;
}

}  // namespace

std::map<int, std::string> key_table() {
  std::map<int, std::string> keys;
  for (const AnswerKey& key : answer_keys()) keys[key.sym] = key.name;
  return keys;
}

const std::vector<std::string>& items(GameType gametype) {
  static const std::vector<std::string> arrows = {"right", "left", "up",
                                                  "down"};
  static const std::vector<std::string> alphabet = letters();
  static const std::vector<std::string> digits = {"1", "2", "3", "4", "5",
                                                  "6", "7", "8", "9", "0"};
  static const std::vector<std::string> mixed = [] {
    std::vector<std::string> names = letters();
    for (const char* name : {"left", "right", "up", "down", "lctrl", "lshift",
                             "rctrl", "rshift", "alt", "tab", "return"}) {
      names.emplace_back(name);
    }
    names.insert(names.end(), digits.begin(), digits.end());
    return names;
  }();

  switch (gametype) {
    case GameType::arrows:
      return arrows;
    case GameType::letters:
      return alphabet;
    case GameType::numbers:
      return digits;
    case GameType::random:
      return mixed;
  }
  return arrows;
}

}  // namespace zindrel
