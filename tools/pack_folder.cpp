// pack_folder.cpp: a folder of recordings into a sound archive.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "game/pack/archive.h"
#include "game/pack/pack_faults.h"
#include "game/pack/recordings.h"
#include "tools/commands.h"
#include "tools/pack.h"

namespace fs = std::filesystem;

namespace zindrel {
namespace {

std::string lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// Why the game would never play `file`, or "" when it is one of its
// recordings.
std::string skip_reason(const fs::directory_entry& file) {
  std::error_code error;
  if (file.is_directory(error)) return "a folder, not a recording";
  if (!file.is_regular_file(error)) return "not a regular file";
  const std::string name = utf8(file.path().filename());
  const std::string low = lower(name);
  if (!low.ends_with(".ogg") || low.size() == 4) {
    return "not an Ogg Vorbis recording: its name does not end in .ogg";
  }
  const std::string base = low.substr(0, low.size() - 4);
  if (low != name) {
    return find_recording(base) != nullptr
               ? "upper-case letters in its name: the game reads only " + low
               : "upper-case letters in its name, and the game plays no "
                 "recording " +
                     low;
  }
  if (find_recording(base) == nullptr) {
    return "the game plays no recording of that name";
  }
  return "";
}

}  // namespace

std::size_t pack(const fs::path& folder, const fs::path& archive,
                 std::ostream& warnings) {
  std::error_code error;
  std::vector<fs::directory_entry> files;
  for (const auto& file : fs::directory_iterator(folder, error)) {
    files.push_back(file);
  }
  if (error) throw Error(utf8(folder) + ": " + error.message());
  std::sort(files.begin(), files.end());

  std::map<std::string, std::vector<std::uint8_t>> sounds;
  for (const fs::directory_entry& file : files) {
    const std::string why = skip_reason(file);
    if (!why.empty()) {
      warnings << utf8(file.path()) << ": skipped: " << why << '\n';
      continue;
    }
    std::ifstream in(file.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      throw Error(utf8(file.path()) + ": cannot read");
    }
    sounds[utf8(file.path().stem())] = std::move(bytes);
  }
  if (sounds.empty()) throw Error(utf8(folder) + ": no recordings to pack");
  write_pack(archive, sounds);

  // Read back as the game will read it: a pack that would fail mid-game
  // fails here, with every reason, while its maker is at hand.
  std::size_t missing = 0;
  const std::vector<PackFault> faults =
      pack_faults(*Archive::open(utf8(archive)));
  for (const PackFault& f : faults) {
    warnings << utf8(archive) << ": " << f.file << ": ";
    if (f.why == "missing") {
      const std::string base = f.file.substr(0, f.file.size() - 4);
      warnings << "missing. " << find_recording(base)->purpose << '\n';
      ++missing;
    } else {
      warnings << f.why << '\n';
    }
  }
  if (!faults.empty()) {
    const std::size_t broken = faults.size() - missing;
    std::string why;
    if (missing > 0) {
      why = std::to_string(missing) +
            (missing == 1 ? " recording" : " recordings") + " it needs " +
            (missing == 1 ? "is" : "are") + " missing";
    }
    if (broken > 0) {
      why += (why.empty() ? "" : " and ") + std::to_string(broken) +
             (broken == 1 ? " does" : " do") + " not decode";
    }
    throw Error(utf8(archive) +
                ": written, but the game cannot play it: " + why);
  }
  return sounds.size();
}

}  // namespace zindrel
