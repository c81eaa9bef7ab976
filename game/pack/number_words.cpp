// number_words.cpp: a number as the words that speak it.
#include "game/pack/number_words.h"

#include <charconv>

#include "game/pack/sound_name.h"

namespace zindrel {
namespace {

constexpr int kMillion = 1000000;

// Whether the pack may say `number` as one recording of its own: the
// numbers that would otherwise be a tens word and a digit, and 100, which
// many languages say as one word ("cien") rather than "one hundred".
bool may_be_whole(int number) {
  return (number > 20 && number < 100 && number % 10 != 0) || number == 100;
}

// 101 to 999 as "N", "hundred" and, unless it is a whole hundred, "and"
// and the rest.
void add_hundreds(int number, const std::set<int>& whole,
                  std::vector<std::string>& words) {
  words.push_back(std::to_string(number / 100));
  words.push_back("hundred");
  if (number % 100 != 0) {
    words.push_back("and");
    for (std::string& word : getnumbers(number % 100, whole)) {
      words.push_back(word);
    }
  }
}

}  // namespace

std::vector<std::string> getnumbers(int number) {
  return getnumbers(number, {});
}

std::vector<std::string> getnumbers(int number, const std::set<int>& whole) {
  if (number <= 20 || number >= kMillion ||
      (number < 100 && number % 10 == 0) ||
      (may_be_whole(number) && whole.contains(number))) {
    return {std::to_string(number)};
  }
  if (number < 100) {
    return {std::to_string(number / 10 * 10), std::to_string(number % 10)};
  }
  if (number == 100) return {"1", "hundred"};
  std::vector<std::string> words;
  if (number < 1000) {
    add_hundreds(number, whole, words);
    return words;
  }
  words = getnumbers(number / 1000, whole);
  words.push_back("thousand");
  const int rest = number % 1000;
  if (rest >= 100) {
    add_hundreds(rest, whole, words);
  } else if (rest > 0) {
    words.push_back("and");
    for (std::string& word : getnumbers(rest, whole)) words.push_back(word);
  }
  return words;
}

std::set<int> whole_numbers(const std::vector<std::string>& entries) {
  std::set<int> whole;
  for (const std::string& entry : entries) {
    const std::string base = base_name(entry);
    if (base.size() < 2 || base[0] == '0') continue;
    const char* end = base.data() + base.size();
    int number = 0;
    const auto [stop, error] = std::from_chars(base.data(), end, number);
    if (error == std::errc() && stop == end && may_be_whole(number)) {
      whole.insert(number);
    }
  }
  return whole;
}

}  // namespace zindrel
