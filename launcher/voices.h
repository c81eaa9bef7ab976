// voices.h: finding, listing and checking the voice packs a player can choose.
//
// A voice pack is a folder named after the voice, holding at least the sound
// archive sounds.dat and, when it has its own, countdown.ogg and readme.txt.
// Packs are looked for in the player's own folder first, then among the
// installed ones.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/facts.h"

namespace zindrel::launcher {

namespace fs = std::filesystem;

// The files the game reads from its working directory.
inline constexpr const char* kGameFiles[] = {kArchiveFile, kCountdownFile,
                                             kHelpFile};

// The name that always means the voice installed with the game.
inline constexpr std::string_view kDefaultVoice = "default";

// The folders that hold voice packs, searched in this order: the player's
// (see player_voices: $XDG_DATA_HOME or ~/.local/share, then
// zindrel/voices; on Windows %APPDATA%\Zindrel\voices), then the installed
// voices/ under `data`. A player folder that cannot be named (no home) is
// left out.
std::vector<fs::path> voice_folders(const fs::path& data);

// A name is one folder's name: letters, digits, '.', '-' and '_', not
// starting with '.'.
bool is_voice_name(std::string_view name);

// The folder of the voice `name`: the first of `folders` that holds it.
// Throws Error naming the voice and the folders looked in if none does.
fs::path find_voice(const std::string& name, const std::vector<fs::path>& folders);

// Every voice found in `folders`, each with the folder find_voice would give.
std::map<std::string, fs::path> list_voices(const std::vector<fs::path>& folders);

// The file `name` of the game: the pack's own when it holds one, otherwise
// the one in `defaults`.
fs::path game_file(const char* name, const fs::path& pack, const fs::path& defaults);

// Reads the pack's sound archive as the game will: every recording it needs
// present, intact and inflating. Throws Error naming the archive and entry.
void check_voice(const fs::path& pack);

}  // namespace zindrel::launcher
