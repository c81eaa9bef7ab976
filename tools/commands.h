// commands.h: what the sound-pack tool does, one function a command.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "game/core/facts.h"
#include "game/pack/archive.h"
#include "tools/pack.h"
#include "tools/wording.h"

namespace zindrel {

// Speech this far, in LU, from the pack's median speech loudness is heard
// as too quiet or too loud beside the rest.
inline constexpr double kLoudnessTolerance = 6.0;
// Speech and prompts must start at once: the game plays them one after
// another and in answer to keys.
inline constexpr double kLeadMax = 0.010;
// The game mixes every recording at its output's rate, in stereo.
inline constexpr long kRate = kAudioFormat.frequency;
inline constexpr int kMaxChannels = kAudioFormat.channels;

// Prints every recording a pack may hold, one a line: its file name, the
// words a player hears in it by the wording table `table` (for an optional
// number the table lacks, the words the game says instead), what the game
// plays it for, and the words as spelled for the voice where they differ
// from what is heard, separated by tabs, under a '#' header line. The ones a
// pack must hold come first.
void list(std::string_view table, std::ostream& out);

// Prints the game's rules for its recordings as tab-separated rows for
// scripts, each named by its first column (see the '#' header lines): every
// recording with its kind and limits, the key names, the recordings that say
// each number an announcement can hold, the announcement, every level's
// seconds and items at each difficulty, and the caption and file names.
void list_rules(std::ostream& out);

// Prints the base names of the recordings a pack must hold, one a line.
void list_names(std::ostream& out);

// Packs the recordings in `folder` into the sound archive `archive` and
// returns how many. Every file it passes over (a folder or other file that
// is not a regular one, a name not ending in ".ogg", upper-case letters in
// the name, a recording the game does not play, with the one it may have
// been meant for) is named on `warnings` with the reason. The archive is
// made beside `archive` and read back as check reads it, each fault and
// warning named on `warnings` by its file in `folder`, with its words from
// `words`; only when the game can play it does it take the place of
// `archive`. Throws Error when the folder cannot be read, holds no
// recording or the archive cannot be written, and, naming how many of
// each, when the game could not play it: then `archive` is left as it was.
std::size_t pack(const std::filesystem::path& folder,
                 const std::filesystem::path& archive, std::ostream& warnings,
                 const Wording& words);

// The recordings in `folder` that pack packs, by base name, each file it
// passes over named on `warnings` as pack names it. Throws Error as pack
// does when the folder cannot be read or holds no recording, or when they
// come to more than an archive may hold.
Entries folder_recordings(const std::filesystem::path& folder,
                          std::ostream& warnings);

// Writes every recording of the sound archive `archive` into `folder` (made
// if missing) as <name>.ogg, and returns how many. Entries the game does not
// play are named on `warnings` and left out. Every file is read out of the
// archive and every place in `folder` looked at before the first is
// written: when any of them is taken, each is named on `warnings` and
// nothing is written. Throws Error when the archive cannot be read, a file
// cannot be written, or, saying how many and how to go on, when files are
// in the way.
std::size_t unpack(const std::string& archive,
                   const std::filesystem::path& folder, std::ostream& warnings);

// Reads the sound archive `path` (or, when it is a folder, the archive pack
// would make of it, its skipped files named on `out` unless `tsv`) as the
// game does and prints what is wrong
// with it, one line each: faults (a missing recording, named by its file
// with its words from `words`; a recording the game could not play, see
// read_playable; an entry the game does not play) and warnings with figures
// and their fix (a sample rate other than kRate, channels other than the
// recording's own or more than kMaxChannels, a length outside the
// recording's own, silence throughout, speech far from the pack's median
// loudness, leading silence in speech and prompts, an optional whole
// number that `words` words but the pack lacks), then a summary line.
// Returns 0 when there is no fault, warnings or not, and 1 otherwise.
// Throws Error when the archive cannot be opened.
//
// With `tsv`, for scripts: after two '#' header lines, tab-separated rows,
// "figures" with each recording's file, kind (speech, prompt, music), sample
// rate, channels, seconds, loudness in LUFS ("-inf" when silent) and
// leading silence in ms; "fault" and "warning" with the file (an unknown
// entry by its entry name) and what is wrong. No summary line.
int check(const std::string& path, const Wording& words, std::ostream& out,
          bool tsv = false);

// The same for an archive already open, named in the report by its path.
int check(const Archive& archive, const Wording& words, std::ostream& out,
          bool tsv);

// How a line of check's names the recording's file ("c.ogg"): check puts
// the archive before it, pack the folder it packed.
using RecordingName = std::function<std::string(const std::string& file)>;

struct Findings {
  std::size_t faults = 0;
  std::size_t missing = 0;  // of the faults, recordings the game needs
  std::size_t warnings = 0;
  std::size_t recordings = 0;  // the game plays, faults or warnings aside
};

// The lines of check's report with no summary, each starting with
// `name(file)`, and what they found.
Findings check_lines(const Archive& archive, const Wording& words,
                     std::ostream& out, const RecordingName& name);

}  // namespace zindrel
