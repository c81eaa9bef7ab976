// soundpack.cpp: makes and checks the game's sound packs.
//
//   soundpack list [TABLE]          every recording: file, words, purpose
//   soundpack list --names          the recordings a pack must hold
//   soundpack list --tsv            the game's rules for its recordings
//   soundpack pack FOLDER ARCHIVE [TABLE]
//                                   pack FOLDER/*.ogg into ARCHIVE
//   soundpack unpack ARCHIVE FOLDER write ARCHIVE's recordings into FOLDER
//   soundpack --help                what each command does
//   soundpack check [--tsv] ARCHIVE|FOLDER [TABLE]
//                                   read ARCHIVE as the game does and say
//                                   what is missing, broken or would sound
//                                   bad, quoting TABLE's words; --tsv gives
//                                   each recording's figures, for scripts
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "tools/commands.h"
#include "tools/wording.h"

namespace {

// A wording table other than the shipped one, such as a translation.
std::string table_from(const std::string& path) {
  std::ifstream in(zindrel::path_of(path), std::ios::binary);
  std::string table((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    throw zindrel::Error(path + ": cannot read the wording table");
  }
  return table;
}

// The words of a wording table other than the shipped one; a line that is
// no row is refused, naming the table.
zindrel::Wording wording_from(const std::string& path,
                              const std::string& table) {
  try {
    return zindrel::read_wording(table);
  } catch (const zindrel::Error& e) {
    throw zindrel::Error(path + ": " + e.what());
  }
}

zindrel::Wording wording_from(const std::string& path) {
  return wording_from(path, table_from(path));
}

// The summary --help prints; a command line it cannot read gets its first
// lines.
std::string usage(const std::string& program) {
  return "usage: " + program +
         " list [TABLE]\n"
         "       " +
         program +
         " list --names\n"
         "       " +
         program +
         " list --tsv\n"
         "       " +
         program +
         " pack FOLDER ARCHIVE [TABLE]\n"
         "       " +
         program +
         " unpack ARCHIVE FOLDER\n"
         "       " +
         program + " check [--tsv] ARCHIVE|FOLDER [TABLE]\n";
}

constexpr const char* kCommands =
    "\n"
    "Lists, makes and checks the sound archives (sounds.dat) of Zindrel's "
    "voice\n"
    "packs.\n"
    "\n"
    "  list [TABLE]     every recording a pack may hold: its file, its words\n"
    "                   (from TABLE, a wording table such as a translation's)\n"
    "                   and what the game plays it for\n"
    "  list --names     the recordings a pack must hold, one a line\n"
    "  list --tsv       the game's rules for each recording, for scripts\n"
    "  pack FOLDER ARCHIVE [TABLE]\n"
    "                   pack the recordings FOLDER/*.ogg into ARCHIVE, then\n"
    "                   read it back as check does; fails, saying why and\n"
    "                   leaving ARCHIVE as it was, if the game could not\n"
    "                   play it\n"
    "  unpack ARCHIVE FOLDER\n"
    "                   write ARCHIVE's recordings into FOLDER, to start a "
    "new\n"
    "                   pack from\n"
    "  check [--tsv] ARCHIVE|FOLDER [TABLE]\n"
    "                   say what is missing, broken or would sound bad in\n"
    "                   ARCHIVE, or in FOLDER as pack would pack it; --tsv\n"
    "                   gives each recording's figures\n"
    "  --help           print this help\n"
    "\n"
    "zindrel --list-voices shows where the installed packs are.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).stem().string() : "soundpack";
  std::vector<std::string> args;
  try {
    args = zindrel::command_line(argc, argv);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      std::cout << usage(program) << kCommands;
      return 0;
    }
    const zindrel::Wording shipped =
        zindrel::read_wording(zindrel::shipped_wording());
    if ((args.size() == 3 || args.size() == 4) && args[0] == "pack") {
      const std::size_t packed = zindrel::pack(
          zindrel::path_of(args[1]), zindrel::path_of(args[2]), std::cerr,
          args.size() == 4 ? wording_from(args[3]) : shipped);
      std::cout << args[2] << ": " << packed << " recordings\n";
      return 0;
    }
    if (args.size() == 3 && args[0] == "unpack") {
      const std::size_t written =
          zindrel::unpack(args[1], zindrel::path_of(args[2]), std::cerr);
      std::cout << args[2] << ": " << written << " recordings\n";
      return 0;
    }
    if (!args.empty() && args[0] == "check") {
      const bool tsv = args.size() > 1 && args[1] == "--tsv";
      const std::vector<std::string> rest(args.begin() + (tsv ? 2 : 1),
                                          args.end());
      if ((rest.size() == 1 || rest.size() == 2) && !rest[0].starts_with("-")) {
        return zindrel::check(
            rest[0], rest.size() == 2 ? wording_from(rest[1]) : shipped,
            std::cout, tsv);
      }
    }
    if (args.size() == 2 && args[0] == "list" && args[1] == "--names") {
      zindrel::list_names(std::cout);
      return 0;
    }
    if (args.size() == 2 && args[0] == "list" && args[1] == "--tsv") {
      zindrel::list_rules(std::cout);
      return 0;
    }
    if (args.size() == 2 && args[0] == "list" && !args[1].starts_with("-")) {
      const std::string table = table_from(args[1]);
      wording_from(args[1], table);  // a row it cannot read is refused
      zindrel::list(table, std::cout);
      return 0;
    }
    if (args.size() == 1 && args[0] == "list") {
      zindrel::list(zindrel::shipped_wording(), std::cout);
      return 0;
    }
  } catch (const std::exception& e) {
    // Error carries its file; a library's own failure (a folder that
    // cannot be read, say) still ends in one line rather than an abort.
    std::cout.flush();
    std::cerr << program << ": " << e.what() << '\n';
    return 1;
  }
  std::cerr << usage(program) << "(" << program
            << " --help says what each does)\n";
  return 2;
}
