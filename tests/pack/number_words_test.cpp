// The number-word rule: a number as the recordings that speak it.
#include "game/pack/number_words.h"

#include <gtest/gtest.h>

namespace zindrel {
namespace {

using Words = std::vector<std::string>;

TEST(GetNumbers, SpeaksEachNumberInItsWords) {
  const std::pair<int, Words> cases[] = {
      {0, {"0"}},
      {7, {"7"}},
      {13, {"13"}},
      {20, {"20"}},
      {21, {"20", "1"}},
      {45, {"40", "5"}},
      {60, {"60"}},
      {90, {"90"}},
      {99, {"90", "9"}},
      {100, {"1", "hundred"}},
      {101, {"1", "hundred", "and", "1"}},
      {115, {"1", "hundred", "and", "15"}},
      {120, {"1", "hundred", "and", "20"}},
      {200, {"2", "hundred"}},
      {345, {"3", "hundred", "and", "40", "5"}},
      {999, {"9", "hundred", "and", "90", "9"}},
      {1000, {"1", "thousand"}},
      {1005, {"1", "thousand", "and", "5"}},
      {2300, {"2", "thousand", "3", "hundred"}},
      {12019, {"12", "thousand", "and", "19"}},
      {999999,
       {"9", "hundred", "and", "90", "9", "thousand", "9", "hundred", "and",
        "90", "9"}},
      {-3, {"-3"}},
      {-250, {"-250"}},
      {1000000, {"1000000"}},
  };
  for (const auto& [number, words] : cases) {
    EXPECT_EQ(getnumbers(number), words) << number;
  }
}

TEST(GetNumbers, APackWithWholeNumbersSaysEachAsOneWord) {
  std::set<int> all = {100};
  for (int n = 21; n < 100; ++n) all.insert(n);
  const std::set<int> only45 = {45};
  // Members that are not whole-number recordings change nothing.
  const std::set<int> strays = {7, 30, 150, 1000};
  const struct {
    const std::set<int>& whole;
    int number;
    Words words;
  } cases[] = {
      {all, 21, {"21"}},
      {all, 45, {"45"}},
      {all, 99, {"99"}},
      {all, 100, {"100"}},
      {all, 7, {"7"}},
      {all, 20, {"20"}},
      {all, 60, {"60"}},
      {all, 145, {"1", "hundred", "and", "45"}},
      {all, 2045, {"2", "thousand", "and", "45"}},
      {all, 45045, {"45", "thousand", "and", "45"}},
      {only45, 45, {"45"}},
      {only45, 46, {"40", "6"}},
      {only45, 100, {"1", "hundred"}},
      {strays, 7, {"7"}},
      {strays, 35, {"30", "5"}},
      {strays, 150, {"1", "hundred", "and", "50"}},
      {strays, 1000, {"1", "thousand"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getnumbers(c.number, c.whole), c.words) << c.number;
  }
}

TEST(GetNumbers, WholeNumbersAreTheEntriesFrom21To99AndHundred) {
  const std::vector<std::string> entries = {
      "45.dat",  "21.dat",  "99.dat",  "100.dat", "enter.dat", "7.dat",
      "20.dat",  "30.dat",  "101.dat", "045.dat", "4x.dat",    "45.ogg",
      "-45.dat", "+45.dat", " 45.dat", ".dat",    "45"};
  EXPECT_EQ(whole_numbers(entries), (std::set<int>{21, 45, 99, 100}));
}

}  // namespace
}  // namespace zindrel
