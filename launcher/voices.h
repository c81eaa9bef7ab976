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

// The folder of the voice `name`: the first of `folders` that holds it.
// Throws Error naming the voice, where the name came from (`from`:
// "--voice" or "ZINDREL_VOICE") and the folders looked in if none does.
fs::path find_voice(const std::string& name,
                    const std::vector<fs::path>& folders,
                    const std::string& from);

struct Voice {
  std::string name;
  fs::path folder;    // the one find_voice would give
  std::string fault;  // why it cannot be chosen or played; "" when it can
};

// Every folder in `folders` that a player may have meant as a voice pack,
// by name, each once: the packs find_voice can give, and those that cannot
// be chosen (a name that is no voice name, or "default") or played, with
// why. Hidden folders are passed over.
std::vector<Voice> list_voices(const std::vector<fs::path>& folders);

// Why the game could not play the pack in `pack`, naming the first fault by
// the recording's file and counting the rest; "" when it can. Reads every
// recording of its sound archive as a start needs (present, whole, Ogg
// Vorbis), and decodes every one as the game will unless the verdict on the
// archive as it stands is kept from an earlier start (pack_verdicts.h).
std::string voice_fault(const fs::path& pack);

// The file `name` of the game: the pack's own when it holds one, otherwise
// the one in `defaults`.
fs::path game_file(const char* name, const fs::path& pack,
                   const fs::path& defaults);

// Throws Error naming the pack, its folder and voice_fault's reason when
// the game could not play it.
void check_voice(const fs::path& pack);

}  // namespace zindrel::launcher
