// lines.h: a tool's output as the lines it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zindrel::testing {

using Lines = std::vector<std::string>;

inline Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace zindrel::testing
