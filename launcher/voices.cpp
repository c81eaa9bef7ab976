// voices.cpp: where voice packs are and whether one can be played.
#include "launcher/voices.h"

#include "game/core/error.h"
#include "game/pack/archive.h"
#include "game/pack/pack_faults.h"
#include "launcher/misplaced.h"
#include "launcher/pack_verdicts.h"
#include "launcher/system.h"
#include "launcher/voice_name.h"

namespace zindrel::launcher {

std::vector<fs::path> voice_folders(const fs::path& data) {
  std::vector<fs::path> folders;
  if (const auto own = player_voices()) folders.push_back(*own);
  folders.push_back(data / "voices");
  return folders;
}

fs::path find_voice(const std::string& name,
                    const std::vector<fs::path>& folders,
                    const std::string& from) {
  std::string looked;
  for (const fs::path& folder : folders) {
    std::error_code error;
    if (fs::is_directory(folder / name, error)) return folder / name;
    looked += (looked.empty() ? "" : " or ") + utf8(folder / name);
  }
  const std::string loose = loose_archive(name, folders);
  throw Error(
      "voice pack \"" + name + "\" (from " + from + ") not found in " + looked +
      (loose.empty() ? "; zindrel --list-voices shows the voices there are"
                     : loose));
}

std::vector<Voice> list_voices(const std::vector<fs::path>& folders) {
  std::map<std::string, Voice> voices;
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = utf8(entry.path().filename());
      std::error_code is_dir;
      // Hidden folders are the player's own business, not packs.
      if (name.starts_with(".") || !fs::is_directory(entry.path(), is_dir) ||
          voices.contains(name)) {
        continue;  // an earlier folder's pack of the name wins
      }
      std::string fault = voice_name_fault(name);
      if (!fault.empty()) {
        fault = "cannot be chosen: " + fault;
      } else if (name == kDefaultVoice) {
        fault = "cannot be chosen: \"default\" is always the installed voice";
      } else {
        fault = voice_fault(entry.path());
        if (!fault.empty()) fault = "cannot be played: " + fault;
      }
      voices.emplace(name, Voice{name, entry.path(), fault});
    }
  }
  std::vector<Voice> listed;
  for (auto& [name, voice] : voices) listed.push_back(std::move(voice));
  return listed;
}

namespace {

// The first of `faults` by its recording's file, and how many more.
std::string first_of(const std::vector<PackFault>& faults) {
  if (faults.empty()) return "";
  const PackFault& first = faults.front();
  std::string why =
      first.why == "missing"
          ? first.file + " is missing from its " + kArchiveFile
          : first.file + " in its " + kArchiveFile + ": " + first.why;
  if (faults.size() > 1) {
    why += ", and " + std::to_string(faults.size() - 1) +
           " more (zindrel-soundpack "
           "check names each)";
  }
  return why;
}

}  // namespace

std::string voice_fault(const fs::path& pack) {
  const fs::path file = pack / kArchiveFile;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(file, error)))
    return without_archive(pack);
  // Taken before the archive is read: should it change while it is judged,
  // the verdict is kept on the state it had, and the next start judges
  // again.
  const auto state = archive_state(file);
  if (state) {
    if (auto kept = kept_verdict(*state)) return *kept;
  }
  try {
    const auto archive = Archive::open(utf8(file));
    const std::string why = first_of(pack_faults(*archive, Depth::full));
    if (state) keep_verdict(*state, why);
    return why;
  } catch (const Error& e) {
    return e.what();
  }
}

fs::path game_file(const char* name, const fs::path& pack,
                   const fs::path& defaults) {
  std::error_code error;
  return fs::exists(pack / name, error) ? pack / name : defaults / name;
}

void check_voice(const fs::path& pack) {
  const std::string why = voice_fault(pack);
  if (!why.empty()) {
    throw Error("voice pack \"" + utf8(pack.filename()) + "\" (" + utf8(pack) +
                ") cannot be played: " + why);
  }
}

}  // namespace zindrel::launcher
