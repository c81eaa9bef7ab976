// answer_keys.cpp: the one table of the answer keys.
#include "game/pack/answer_keys.h"

#include "game/core/key_symbols.h"

namespace zindrel {

const std::vector<AnswerKey>& answer_keys() {
  static const std::vector<AnswerKey> keys = [] {
    std::vector<AnswerKey> all;
    for (char c = 'a'; c <= 'z'; ++c) {
      all.push_back({c, std::string(1, c),
                     std::string(1, static_cast<char>(c - 'a' + 'A'))});
    }
    const AnswerKey named[] = {{kTab, "tab", "Tab"},
                               {kReturn, "return", "Return"},
                               {kUp, "up", "up arrow"},
                               {kDown, "down", "down arrow"},
                               {kLeft, "left", "left arrow"},
                               {kRight, "right", "right arrow"},
                               {kLeftShift, "lshift", "left Shift"},
                               {kRightShift, "rshift", "right Shift"},
                               {kLeftCtrl, "lctrl", "left Ctrl"},
                               {kRightCtrl, "rctrl", "right Ctrl"},
                               {kLeftAlt, "alt", "Alt"}};
    all.insert(all.end(), std::begin(named), std::end(named));
    for (char c = '0'; c <= '9'; ++c) {
      all.push_back({c, std::string(1, c), std::string(1, c)});
    }
    return all;
  }();
  return keys;
}

}  // namespace zindrel
