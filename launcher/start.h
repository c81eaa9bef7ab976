// start.h: starting the game in the folder it is to read its files from.
#pragma once

#include <filesystem>

namespace zindrel::launcher {

namespace fs = std::filesystem;

// From here on, a SIGTERM, SIGINT or SIGHUP sent to the launcher waits until
// the launcher or the game can answer it, rather than end the launcher
// midway (leaving its folder behind) or reach the game before it listens.
// Called before anything is made; on Windows, where no signal reaches the
// launcher, it does nothing.
void hold_stop_signals();

// Replaces this process with the game `game`, started in `folder`; on
// Windows, which cannot, runs it and ends with its exit status. A stop
// signal held since hold_stop_signals goes on to the game, which answers it
// once it listens, as a close request; one that came before the call ends
// the launcher at once instead, as the game would. Throws Error naming what
// failed if it cannot.
[[noreturn]] void exec_game(const fs::path& game, const fs::path& folder);

// Runs the game in a private folder of links: each of the game's files from
// `pack` when the pack holds it, otherwise from `defaults`. A SIGTERM,
// SIGINT or SIGHUP sent to this process at any moment is passed on to the
// game, which answers a SIGTERM or SIGINT as a close request once it
// listens; one sent before the game starts ends the launcher without it. On
// Windows the folder holds hard links or copies, and the game ends with the
// launcher however it ends. The folder is removed when the game ends. Returns
// the exit status to end with: the game's own, or 128 plus the signal that
// ended it (0 for a SIGTERM or SIGINT that came first).
int run_game_with(const fs::path& game, const fs::path& pack,
                  const fs::path& defaults);

}  // namespace zindrel::launcher
