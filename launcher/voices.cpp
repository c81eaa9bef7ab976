// voices.cpp: where voice packs are and whether one can be played.
#include "launcher/voices.h"

#include <cstdlib>

#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/pack/recordings.h"
#include "game/core/error.h"

namespace zindrel::launcher {

std::vector<fs::path> voice_folders(const fs::path& data) {
  std::vector<fs::path> folders;
  // A relative XDG_DATA_HOME is to be ignored, as an unset one.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) {
    folders.push_back(fs::path(xdg) / "zindrel/voices");
  } else if (home != nullptr && fs::path(home).is_absolute()) {
    folders.push_back(fs::path(home) / ".local/share/zindrel/voices");
  }
  folders.push_back(data / "voices");
  return folders;
}

bool is_voice_name(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 255) return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                       c == '_';
    if (!plain) return false;
  }
  return true;
}

fs::path find_voice(const std::string& name, const std::vector<fs::path>& folders) {
  std::string looked;
  for (const fs::path& folder : folders) {
    std::error_code error;
    if (fs::is_directory(folder / name, error)) return folder / name;
    looked += (looked.empty() ? "" : " or ") + (folder / name).string();
  }
  throw Error("voice pack \"" + name + "\" not found in " + looked);
}

std::map<std::string, fs::path> list_voices(const std::vector<fs::path>& folders) {
  std::map<std::string, fs::path> voices;
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      std::error_code is_dir;
      if (!is_voice_name(name) || name == kDefaultVoice ||
          !fs::is_directory(entry.path(), is_dir)) {
        continue;
      }
      voices.emplace(name, entry.path());  // an earlier folder wins
    }
  }
  return voices;
}

void check_voice(const fs::path& pack) {
  const std::string name = pack.filename().string();
  try {
    auto archive = Archive::open((pack / kArchiveFile).string());
    for (std::string_view base : needed_recordings()) {
      load_sound(*archive, base);
    }
  } catch (const Error& e) {
    throw Error("voice pack \"" + name + "\" cannot be played: " + e.what());
  }
}

}  // namespace zindrel::launcher
