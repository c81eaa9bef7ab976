// keys_web_test.cpp: the page's keys give the desktop game's symbols.
#include "game/platform/web/keys_web.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/key_symbols.h"
#include "game/pack/answer_keys.h"

namespace zindrel {
namespace {

TEST(WebKeys, CodesGiveTheSymbolsOfSdl) {
  const struct {
    const char* code;
    int symbol;
  } cases[] = {
      {"KeyA", 'a'},
      {"KeyZ", 'z'},
      {"Digit0", '0'},
      {"Digit9", '9'},
      {"Tab", kTab},
      {"Enter", kReturn},
      {"Escape", kEscape},
      {"Space", kSpace},
      {"ArrowUp", 273},
      {"ArrowDown", 274},
      {"ArrowRight", 275},
      {"ArrowLeft", 276},
      {"ShiftRight", 303},
      {"ShiftLeft", 304},
      {"ControlRight", 305},
      {"ControlLeft", 306},
      {"AltRight", 307},
      {"AltLeft", 308},
      // Never the game's: the keypad, function keys, a name of no key.
      {"Numpad1", 0},
      {"NumpadEnter", 0},
      {"F5", 0},
      {"", 0},
      {"keya", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_symbol(c.code), c.symbol) << c.code;
  }
}

TEST(WebKeys, EveryAnswerKeyAndMenuKeyHasOnePlace) {
  std::set<int> symbols;
  for (const WebKey& key : web_keys()) {
    EXPECT_TRUE(symbols.insert(key.symbol).second)
        << key.code << " gives a symbol that another key gives too";
  }
  for (const AnswerKey& key : answer_keys()) {
    EXPECT_EQ(symbols.count(key.sym), 1u) << key.name << " has no key";
  }
  for (int menu_key : {kEscape, kSpace, kKeyD, kKeyU}) {
    EXPECT_EQ(symbols.count(menu_key), 1u) << menu_key;
  }
}

}  // namespace
}  // namespace zindrel
