// start.h: starting the game in the folder it is to read its files from.
#pragma once

#include <filesystem>

namespace zindrel::launcher {

namespace fs = std::filesystem;

// Replaces this process with the game `game`, started in `folder`; on
// Windows, which cannot, runs it and ends with its exit status. Throws
// Error naming what failed if it cannot.
[[noreturn]] void exec_game(const fs::path& game, const fs::path& folder);

// Runs the game in a private folder of links: each of the game's files from
// `pack` when the pack holds it, otherwise from `defaults`. A SIGTERM,
// SIGINT or SIGHUP sent to this process is passed on to the game, which
// ends as after a close request. On Windows the folder holds hard links or
// copies, and the game ends with the launcher however it ends. The folder
// is removed when the game ends.
// Returns the exit status to end with: the game's own, or 128 plus the
// signal that ended it.
int run_game_with(const fs::path& game, const fs::path& pack,
                  const fs::path& defaults);

}  // namespace zindrel::launcher
