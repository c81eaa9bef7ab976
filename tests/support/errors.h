// errors.h: asserting on the game's one-line errors.
#pragma once

#include <string>

#include "game/core/error.h"

namespace zindrel::testing {

// Runs `action` and returns the text of the Error it throws, or a text
// that says none was thrown, so that tests can match on what the player's
// one line would say.
template <typename Action>
std::string error_of(Action&& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error was thrown)";
}

}  // namespace zindrel::testing
