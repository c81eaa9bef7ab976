// pack_verdicts.cpp: a file of verdicts, one archive a line.
//
// Each line is the archive's state and its verdict, separated by a tab; the
// state begins with the archive's path and a tab too. The file is written
// whole beside itself and renamed over the old one, so that two launchers
// at once each leave a whole file, one of the two.
#include "launcher/pack_verdicts.h"

#include <fstream>
#include <map>
#include <vector>

#include "launcher/install_dirs.h"
#include "launcher/system.h"

namespace zindrel::launcher {
namespace {

// A player may try many packs; the oldest verdicts go beyond this many.
constexpr std::size_t kMaxVerdicts = 64;

std::optional<fs::path> verdicts_file() {
  const auto folder = player_cache();
  if (!folder) return std::nullopt;
  return *folder / "pack-verdicts";
}

// The file's lines, oldest first; none unless it is a regular file, since
// opening a FIFO there would block the start.
std::vector<std::string> read_lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The path at the start of a state or of a line.
std::string path_of(const std::string& line) {
  return line.substr(0, line.find('\t'));
}

}  // namespace

std::optional<std::string> archive_state(const fs::path& archive) {
  std::error_code error;
  const fs::path full = fs::canonical(archive, error);
  const auto stamp = file_stamp(full);
  const std::string path = utf8(full);
  if (error || !stamp || path.find_first_of("\t\n") != std::string::npos) {
    return std::nullopt;
  }
  return path + "\t" + *stamp + " " + kVersion;
}

std::optional<std::string> kept_verdict(const std::string& state) {
  const auto file = verdicts_file();
  if (!file) return std::nullopt;
  for (const std::string& line : read_lines(*file)) {
    if (line.size() > state.size() && line.starts_with(state) &&
        line[state.size()] == '\t') {
      return line.substr(state.size() + 1);
    }
  }
  return std::nullopt;
}

void keep_verdict(const std::string& state, const std::string& verdict) {
  const auto file = verdicts_file();
  if (!file || verdict.find('\n') != std::string::npos) return;
  std::vector<std::string> kept;
  for (std::string& line : read_lines(*file)) {
    if (path_of(line) != path_of(state)) kept.push_back(std::move(line));
  }
  kept.push_back(state + "\t" + verdict);
  if (kept.size() > kMaxVerdicts)
    kept.erase(kept.begin(), kept.end() - kMaxVerdicts);

  std::error_code error;
  fs::create_directories(file->parent_path(), error);
  if (error) return;
  const fs::path beside = file->string() + "." + std::to_string(process_id());
  {
    std::ofstream out(beside, std::ios::trunc);
    for (const std::string& line : kept) out << line << '\n';
    out.close();
    if (!out) {
      fs::remove(beside, error);
      return;
    }
  }
  fs::rename(beside, *file, error);
  if (error) fs::remove(beside, error);
}

}  // namespace zindrel::launcher
