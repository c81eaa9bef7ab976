// pack_verdicts.h: the full check's verdicts on sound archives, kept
// between starts in the player's cache folder. Decoding every recording of
// a pack costs a start a third of a second; an archive unchanged since it
// was judged keeps its verdict, so only its first start pays.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zindrel::launcher {

namespace fs = std::filesystem;

// What names one state of an archive: its full path, its file_stamp (size
// and times), and the launcher's version, whose game may judge
// differently. None when the file cannot be looked at.
std::optional<std::string> archive_state(const fs::path& archive);

// The verdict kept on the archive in `state`: "" when the game can play
// it, otherwise why not. None when none is kept, or the cache cannot be
// read.
std::optional<std::string> kept_verdict(const std::string& state);

// Keeps `verdict` on the archive in `state`, in place of any verdict on an
// earlier state of it. Where the cache cannot be written, or the verdict
// does not fit on its line, it is not kept, and the next start judges again.
void keep_verdict(const std::string& state, const std::string& verdict);

}  // namespace zindrel::launcher
