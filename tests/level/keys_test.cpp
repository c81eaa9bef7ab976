// The key table and the item lists that the game draws from.
#include "game/level/keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/core/error.h"
#include "game/input/input.h"
#include "tests/support/errors.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

using Names = std::vector<std::string>;

TEST(KeyTable, HoldsTheFortySevenAnswerKeys) {
  const std::map<int, std::string> keys = key_table();
  EXPECT_EQ(keys.size(), 47u);
  const std::pair<int, const char*> entries[] = {{97, "a"},
                                                 {122, "z"},
                                                 {48, "0"},
                                                 {57, "9"},
                                                 {kTab, "tab"},
                                                 {kReturn, "return"},
                                                 {kUp, "up"},
                                                 {kDown, "down"},
                                                 {kRight, "right"},
                                                 {kLeft, "left"},
                                                 {kRightShift, "rshift"},
                                                 {kLeftShift, "lshift"},
                                                 {kRightCtrl, "rctrl"},
                                                 {kLeftCtrl, "lctrl"},
                                                 {kLeftAlt, "alt"}};
  for (const auto& [sym, name] : entries) {
    ASSERT_TRUE(keys.contains(sym)) << sym;
    EXPECT_EQ(keys.at(sym), name) << sym;
  }
  for (int sym : {kRightAlt, kSpace, kEscape, 256 /* keypad 0 */, 8, 282}) {
    EXPECT_FALSE(keys.contains(sym)) << sym;
  }
}

TEST(Items, EachModeDrawsFromItsListInItsOrder) {
  EXPECT_EQ(items(GameType::arrows), (Names{"right", "left", "up", "down"}));
  EXPECT_EQ(items(GameType::numbers),
            (Names{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));
  const Names& letters = items(GameType::letters);
  ASSERT_EQ(letters.size(), 26u);
  EXPECT_EQ(letters.front(), "a");
  EXPECT_EQ(letters[12], "m");
  EXPECT_EQ(letters.back(), "z");

  const Names& random = items(GameType::random);
  ASSERT_EQ(random.size(), 47u);
  EXPECT_EQ(Names(random.begin(), random.begin() + 26), letters);
  EXPECT_EQ(Names(random.begin() + 26, random.begin() + 37),
            (Names{"left", "right", "up", "down", "lctrl", "lshift", "rctrl",
                   "rshift", "alt", "tab", "return"}));
  EXPECT_EQ(Names(random.begin() + 37, random.end()),
            (Names{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));
  // Every key of the table, each once.
  std::set<std::string> table;
  for (const auto& [sym, name] : key_table()) table.insert(name);
  EXPECT_EQ(std::set<std::string>(random.begin(), random.end()), table);
}

}  // namespace
}  // namespace zindrel
