// list.cpp: the recordings a pack holds, for the people who record them.
#include <iostream>

#include "game/pack/recordings.h"
#include "tools/commands.h"

namespace zindrel {

void list(const Wording& words, std::ostream& out) {
  out << "# file\twords\twhat the game plays it for\n";
  for (const Recording& r : recordings()) {
    const auto said = words.find(r.name);
    out << r.name << ".ogg\t";
    if (said != words.end()) {
      out << said->second;
    } else {
      out << (r.kind == Kind::speech ? "(not in the wording table)" : "(no words)");
    }
    out << '\t' << r.purpose << '\n';
  }
}

void list_names(std::ostream& out) {
  for (std::string_view name : needed_recordings()) out << name << '\n';
}

}  // namespace zindrel
