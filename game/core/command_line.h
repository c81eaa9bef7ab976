// command_line.h: a program's arguments and paths as the game's UTF-8, on
// every system (command_line_posix.cpp, command_line_windows.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zindrel {

// The command line after the program's name. On Windows it is read wide,
// since the narrow argv holds only what the code page can; throws Error if
// the system does not give it or it is not text.
std::vector<std::string> command_line(int argc, char** argv);

// A path named in UTF-8, and a path said in UTF-8: a narrow string is in
// the code page on Windows, so paths cross over as char8_t.
inline std::filesystem::path path_of(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace zindrel
