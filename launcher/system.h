// system.h: what the launcher asks of the system it runs on, each answered
// in the system's own file (system_posix.cpp, system_windows.cpp). Text
// comes and goes as UTF-8; paths are made from it and said in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/command_line.h"

namespace zindrel::launcher {

namespace fs = std::filesystem;

// The environment variable `name`, if it is set.
std::optional<std::string> environment(const char* name);

// The folder that holds the launcher's own file, through any link it was
// started by. Throws Error if the system does not say.
fs::path own_folder();

// The player's own folder of voice packs, where they are looked for
// before the installed ones; none when the player's folders cannot be
// named. And how --help names that folder.
std::optional<fs::path> player_voices();
extern const char* const kPlayerVoicesHelp;
// How --help names the environment variable ZINDREL_VOICE, as the system's
// shell writes its value.
extern const char* const kVoiceVariableHelp;

// The player's folder for what the launcher keeps between starts and may
// lose ($XDG_CACHE_HOME/zindrel or ~/.cache/zindrel; on Windows
// %LOCALAPPDATA%\Zindrel\cache); none when it cannot be named.
std::optional<fs::path> player_cache();

// This process's id, to name a file of its own.
unsigned long process_id();

// What changes whenever the file `file` (through links) is written or
// replaced: its size and modification time and, where the system keeps
// them, its device, inode and change time, which no copy that keeps the
// time sets back. None when it cannot be looked at.
std::optional<std::string> file_stamp(const fs::path& file);

// Where the launcher's standard output and error would go nowhere (a
// Windows program without a console of its own), sends them to the console
// it was started from, if any, so that --help and errors are seen there.
void connect_output();

// Gives the player what an option asks for (--help, --version,
// --list-voices): on standard output, and, where that goes nowhere (a
// Windows program started from a shortcut, with no console to write to),
// in a dialog that the player closes. Never a dialog when the output goes
// to a console, a pipe or a file.
void tell(const std::string& text);

// Tells the player of an error that ends the program: one line on standard
// error, "zindrel: " and `message`, and where nobody may read that line
// (a game started from a shortcut), a dialog too.
void report_fatal(const std::string& message);

using zindrel::utf8;

}  // namespace zindrel::launcher
