// voices.cpp: where voice packs are and whether one can be played.
#include "launcher/voices.h"

#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/pack/recordings.h"
#include "game/core/error.h"
#include "launcher/system.h"

namespace zindrel::launcher {

std::vector<fs::path> voice_folders(const fs::path& data) {
  std::vector<fs::path> folders;
  if (const auto own = player_voices()) folders.push_back(*own);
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
    looked += (looked.empty() ? "" : " or ") + utf8(folder / name);
  }
  throw Error("voice pack \"" + name + "\" not found in " + looked);
}

std::map<std::string, fs::path> list_voices(const std::vector<fs::path>& folders) {
  std::map<std::string, fs::path> voices;
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = utf8(entry.path().filename());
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

fs::path game_file(const char* name, const fs::path& pack,
                   const fs::path& defaults) {
  std::error_code error;
  return fs::exists(pack / name, error) ? pack / name : defaults / name;
}

void check_voice(const fs::path& pack) {
  const std::string name = utf8(pack.filename());
  try {
    auto archive = Archive::open(utf8(pack / kArchiveFile));
    for (std::string_view base : needed_recordings()) {
      load_sound(*archive, base);
    }
  } catch (const Error& e) {
    throw Error("voice pack \"" + name + "\" cannot be played: " + e.what());
  }
}

}  // namespace zindrel::launcher
