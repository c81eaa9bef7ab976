// error.h: how failures and the end of the process travel to the launcher.
#pragma once

#include <stdexcept>
#include <string>

namespace zindrel {

// A failure that ends the program. Its text is one line saying what failed
// and where (file, entry, the library's message); the launcher prints it.
struct Error : std::runtime_error {
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// Thrown to end the process with `status` once the game has said goodbye
// (exit item, window closed). Deliberately not a std::exception, so that no
// handler meant for errors can swallow it.
struct Exit {
  int status = 0;
};

}  // namespace zindrel
