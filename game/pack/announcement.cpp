// announcement.cpp: the level announcement.
#include "game/pack/announcement.h"

#include "game/pack/number_words.h"

namespace zindrel {

std::vector<std::string> announcement(int level, int seconds, int count,
                                      const std::set<int>& whole) {
  std::vector<std::string> names = {"thisislevel"};
  auto say = [&names, &whole](int number) {
    for (std::string& word : getnumbers(number, whole)) names.push_back(word);
  };
  say(level);
  names.push_back("youhave");
  say(seconds);
  names.push_back("seconds");
  names.push_back("therewillbe");
  say(count);
  names.push_back("items");
  names.push_back("inthissequence");
  return names;
}

}  // namespace zindrel
