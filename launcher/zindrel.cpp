// zindrel.cpp: the installed launcher. It chooses the voice pack, then
// starts the game in a folder that holds the pack's files.
//
//   zindrel [--voice NAME]    play, in the voice NAME (or ZINDREL_VOICE's)
//   zindrel --list-voices     the voices, where they are, and which cannot
//                             be played
//   zindrel --help | --version
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "game/core/error.h"
#include "launcher/install_dirs.h"
#include "launcher/start.h"
#include "launcher/system.h"
#include "launcher/voice_name.h"
#include "launcher/voices.h"

namespace fs = std::filesystem;
using zindrel::Error;
using namespace zindrel::launcher;

namespace {

// The help, with where the player's own voices are on this system.
std::string usage() {
  return std::string(
             "Usage: zindrel [--voice NAME]\n"
             "       zindrel --list-voices | --help | --version\n"
             "\n"
             "Zindrel is a memory game played by ear: every menu and prompt is "
             "spoken.\n"
             "\n"
             "  --voice NAME    play with the voice pack NAME, looked for "
             "first in\n"
             "                  ") +
         kPlayerVoicesHelp +
         ",\n"
         "                  then among the installed voices; \"default\" is "
         "the\n"
         "                  installed voice. Without --voice, " +
         kVoiceVariableHelp +
         "\n"
         "                  names the voice, if set.\n"
         "  --list-voices   print the voices, each with its folder, and why "
         "any\n"
         "                  of them cannot be chosen or played\n"
         "  --help          print this help\n"
         "  --version       print the version\n";
}

struct Options {
  std::optional<std::string> voice;
  bool list = false;
};

// Reads the command line; prints and exits for --help, --version and
// mistakes.
Options read_options(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      tell(usage());
      std::exit(0);
    } else if (arg == "--version") {
      tell(std::string("zindrel ") + kVersion + "\n");
      std::exit(0);
    } else if (arg == "--list-voices") {
      options.list = true;
    } else if (arg == "--voice" && i + 1 < args.size()) {
      options.voice = args[++i];
    } else if (arg.starts_with("--voice=")) {
      options.voice = arg.substr(8);
    } else {
      const char* why =
          arg == "--voice" ? "needs a voice name: " : "unknown option: ";
      report_fatal(why + arg + " (see zindrel --help)");
      std::exit(2);
    }
  }
  return options;
}

int launch(const Options& options) {
  const fs::path bin = own_folder();
  // An empty path from the launcher's folder (one install folder, as on
  // Windows) is that folder itself, said without a final separator.
  const fs::path data =
      *kDataFromBin == '\0' ? bin : (bin / kDataFromBin).lexically_normal();
  const fs::path game = (bin / kGameFromBin).lexically_normal();
  const std::vector<fs::path> folders = voice_folders(data);

  if (options.list) {
    // Tab-separated, for scripts too: name, folder, and why not, if not.
    std::string list = std::string(kDefaultVoice) + "\t" + utf8(data) + "\n";
    for (const Voice& v : list_voices(folders)) {
      list += v.name + "\t" + utf8(v.folder) + (v.fault.empty() ? "" : "\t") +
              v.fault + "\n";
    }
    tell(list);
    return 0;
  }

  std::string voice;
  std::string from = "--voice";
  if (options.voice) {
    voice = *options.voice;
  } else if (const auto chosen = environment("ZINDREL_VOICE")) {
    voice = *chosen;
    from = "ZINDREL_VOICE";
  }
  if (voice.empty() || voice == kDefaultVoice) exec_game(game, data);
  if (const std::string why = voice_name_fault(voice); !why.empty()) {
    throw Error("not a voice name: \"" + voice + "\" (from " + from + "): " +
                why + "; zindrel --list-voices shows the voices there are");
  }
  const fs::path pack = find_voice(voice, folders, from);
  check_voice(pack);

  bool whole = true;
  for (const char* name : kGameFiles) {
    std::error_code error;
    whole = whole && fs::exists(pack / name, error);
  }
  // A pack with all three files is the game's folder as it stands.
  if (whole) exec_game(game, pack);
  return run_game_with(game, pack, data);
}

}  // namespace

int main(int argc, char** argv) {
  // First, before anything is made: a stop signal from here on is answered.
  hold_stop_signals();
  connect_output();
  try {
    return launch(read_options(zindrel::command_line(argc, argv)));
  } catch (const std::exception& e) {
    report_fatal(e.what());
    return 1;
  }
}
