// command_line_posix.cpp: on POSIX systems argv is the bytes the player typed.
#include "game/core/command_line.h"

#include <algorithm>

namespace zindrel {

std::vector<std::string> command_line(int argc, char** argv) {
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace zindrel
