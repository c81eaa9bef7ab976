// system_posix.cpp: the launcher's questions to a POSIX system.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game/core/error.h"
#include "launcher/system.h"

namespace zindrel::launcher {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return value;
}

fs::path own_folder() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error)
    throw Error("cannot find the launcher's own file: " + error.message());
  return self.parent_path();
}

std::optional<fs::path> player_voices() {
  // A relative XDG_DATA_HOME is to be ignored, as an unset one.
  const auto xdg = environment("XDG_DATA_HOME");
  const auto home = environment("HOME");
  if (xdg && fs::path(*xdg).is_absolute())
    return fs::path(*xdg) / "zindrel/voices";
  if (home && fs::path(*home).is_absolute()) {
    return fs::path(*home) / ".local/share/zindrel/voices";
  }
  return std::nullopt;
}

std::optional<fs::path> player_cache() {
  const auto xdg = environment("XDG_CACHE_HOME");
  const auto home = environment("HOME");
  if (xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "zindrel";
  if (home && fs::path(*home).is_absolute())
    return fs::path(*home) / ".cache/zindrel";
  return std::nullopt;
}

unsigned long process_id() { return static_cast<unsigned long>(getpid()); }

std::optional<std::string> file_stamp(const fs::path& file) {
  struct stat about;
  if (stat(file.c_str(), &about) != 0) return std::nullopt;
  const auto time = [](const timespec& t) {
    return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec);
  };
  return std::to_string(about.st_dev) + ":" + std::to_string(about.st_ino) +
         " " + std::to_string(about.st_size) + " " + time(about.st_mtim) + " " +
         time(about.st_ctim);
}

// Set in the help's indent, as player_voices finds it.
const char* const kPlayerVoicesHelp =
    "$XDG_DATA_HOME/zindrel/voices/NAME (or, without\n"
    "                  XDG_DATA_HOME, ~/.local/share/zindrel/voices/NAME)";

const char* const kVoiceVariableHelp = "$ZINDREL_VOICE";

void connect_output() {}  // they go where the shell sent them

void tell(const std::string& text) { std::fputs(text.c_str(), stdout); }

void report_fatal(const std::string& message) {
  std::fprintf(stderr, "zindrel: %s\n", message.c_str());
}

}  // namespace zindrel::launcher
