// getnumbers.cpp: a number as the words that speak it.
#include <string>

#include "game/sound/sequence.h"

namespace zindrel {
namespace {

constexpr int kMillion = 1000000;

// 101 to 999 as "N", "hundred" and, unless it is a whole hundred, "and"
// and the rest.
void add_hundreds(int number, std::vector<std::string>& words) {
  words.push_back(std::to_string(number / 100));
  words.push_back("hundred");
  if (number % 100 != 0) {
    words.push_back("and");
    for (std::string& word : getnumbers(number % 100)) words.push_back(word);
  }
}

}  // namespace

std::vector<std::string> getnumbers(int number) {
  if (number <= 20 || number >= kMillion ||
      (number < 100 && number % 10 == 0)) {
    return {std::to_string(number)};
  }
  if (number < 100) {
    return {std::to_string(number / 10 * 10), std::to_string(number % 10)};
  }
  if (number == 100) return {"1", "hundred"};
  std::vector<std::string> words;
  if (number < 1000) {
    add_hundreds(number, words);
    return words;
  }
  words = getnumbers(number / 1000);
  words.push_back("thousand");
  const int rest = number % 1000;
  if (rest >= 100) {
    add_hundreds(rest, words);
  } else if (rest > 0) {
    words.push_back("and");
    for (std::string& word : getnumbers(rest)) words.push_back(word);
  }
  return words;
}

}  // namespace zindrel
