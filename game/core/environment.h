// environment.h: giving a setting a default through the environment, for
// the libraries that read theirs there (SDL's drivers, its window class).
#pragma once

#include <cstdlib>

namespace zindrel {

// Sets the environment variable `name` to `value`, unless the player (or a
// test) has set it already: theirs stands.
inline void set_default_env(const char* name, const char* value) {
#ifdef _WIN32
  if (std::getenv(name) == nullptr) _putenv_s(name, value);
#else
  setenv(name, value, 0);
#endif
}

}  // namespace zindrel
