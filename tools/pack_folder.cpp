// pack_folder.cpp: a folder of recordings into a sound archive.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "game/core/regular_file.h"
#include "game/pack/archive.h"
#include "game/pack/recordings.h"
#include "tools/commands.h"
#include "tools/near_name.h"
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
// recordings; `lacking` are the recordings the folder lacks, which a name
// the game does not play may have been meant as.
std::string skip_reason(const fs::directory_entry& file,
                        const std::vector<std::string>& lacking) {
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
    const std::vector<std::string> near = near_names(base, lacking);
    std::string why = "the game plays no recording of that name";
    if (!near.empty()) {
      why += "; did you mean " + near[0] + ".ogg" +
             (near.size() > 1 ? " or " + near[1] + ".ogg" : "") +
             "? Rename it to be packed";
    }
    return why;
  }
  return "";
}

std::string count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Entries folder_recordings(const fs::path& folder, std::ostream& warnings) {
  std::error_code error;
  std::vector<fs::directory_entry> files;
  for (const auto& file : fs::directory_iterator(folder, error)) {
    files.push_back(file);
  }
  if (error) throw Error(utf8(folder) + ": " + error.message());
  std::sort(files.begin(), files.end());

  std::set<std::string> names;
  for (const fs::directory_entry& file : files) {
    names.insert(utf8(file.path().filename()));
  }
  std::vector<std::string> lacking;
  for (const Recording& r : recordings()) {
    if (!names.contains(r.name + ".ogg")) lacking.push_back(r.name);
  }

  Entries sounds;
  std::uint64_t total = 0;
  for (const fs::directory_entry& file : files) {
    const std::string why = skip_reason(file, lacking);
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
    total += bytes.size();
    sounds[utf8(file.path().stem())] = std::move(bytes);
  }
  if (sounds.empty()) throw Error(utf8(folder) + ": no recordings to pack");
  if (total > kMaxArchiveBytes) {
    throw Error(utf8(folder) + ": the recordings come to " +
                describe_size(total) + ", more than the " +
                describe_size(kMaxArchiveBytes) +
                " a sound archive may be; the largest must shrink");
  }
  return sounds;
}

std::size_t pack(const fs::path& folder, const fs::path& archive,
                 std::ostream& warnings, const Wording& words) {
  const Entries sounds = folder_recordings(folder, warnings);
  std::error_code error;
  const std::string name = utf8(archive);

  // Made beside the archive, and read back as check reads it: a pack the
  // game could not play fails here, with every reason, while its maker is
  // at hand, and never takes the place of one that plays.
  fs::path made;
  for (int n = 0; made.empty() || fs::exists(fs::symlink_status(made, error));
       ++n) {
    made = archive;  // a file of that name already there is no one's to take
    made += n == 0 ? ".new" : ".new" + std::to_string(n);
  }
  try {
    write_pack(made, sounds);
  } catch (const Error& e) {
    // Told by the archive asked for: the one beside it is the tool's own.
    std::string why = e.what();
    if (why.starts_with(utf8(made))) why.replace(0, utf8(made).size(), name);
    throw Error(why);
  }
  Findings found;
  try {
    found = check_lines(*Archive::open(utf8(made)), words, warnings,
                        [&folder](const std::string& file) {
                          return utf8(folder / path_of(file));
                        });
  } catch (...) {
    fs::remove(made, error);
    throw;
  }
  if (found.faults != 0) {
    fs::remove(made, error);
    const std::size_t broken = found.faults - found.missing;
    std::string why;
    if (found.missing > 0) {
      why = count(found.missing, "recording it needs is",
                  "recordings it needs are") +
            " missing";
    }
    if (broken > 0) {
      why += (why.empty() ? "" : " and ") +
             count(broken, "cannot be played", "cannot be played");
    }
    const bool kept = fs::exists(fs::symlink_status(archive, error));
    throw Error(name + ": not written, since the game could not play it: " +
                why + (kept ? "; the archive there is left as it was" : ""));
  }
  fs::rename(made, archive, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(made, error);
    throw Error(name + ": cannot put the new archive in place: " + why);
  }
  return sounds.size();
}

}  // namespace zindrel
