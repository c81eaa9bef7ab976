// list.cpp: the recordings a pack holds, for the people who record them.
#include <iostream>
#include <string>
#include <vector>

#include "game/pack/number_words.h"
#include "game/pack/recordings.h"
#include "tools/commands.h"

namespace zindrel {
namespace {

// What an optional number says when the pack lacks it: the words of the
// recordings the game says it with instead ("twenty one"), or nothing when
// the table lacks one of them.
std::string said_instead(const Recording& r, const Wording& heard) {
  int n = 0;
  for (char c : r.name) {
    if (c < '0' || c > '9') return "";
    n = n * 10 + (c - '0');
  }
  std::string words;
  for (const std::string& part : getnumbers(n)) {
    const auto said = heard.find(part);
    if (said == heard.end()) return "";
    words += (words.empty() ? "" : " ") + said->second;
  }
  return words;
}

std::string says(const Recording& r, const Wording& heard) {
  const auto said = heard.find(r.name);
  if (said != heard.end()) return said->second;
  switch (r.kind) {
    case Kind::prompt:
    case Kind::effect:
      return "(a sound, no words)";
    case Kind::music:
      return "(music, no words)";
    case Kind::speech:
      if (r.optional) {
        const std::string words = said_instead(r, heard);
        if (!words.empty()) return words;
      }
      break;
    case Kind::mixed:
      break;
  }
  return "(not in the wording table)";
}

}  // namespace

void list(std::string_view table, std::ostream& out) {
  const Wording spelled = read_wording(table);
  const Wording heard = read_heard(table);
  out << "# file\tit says\twhat the game plays it for\tspelled for the voice"
         " as, where that differs\n";
  for (const Recording& r : recordings()) {
    out << r.name << ".ogg\t" << says(r, heard) << '\t' << r.purpose << '\t';
    const auto voice = spelled.find(r.name);
    const auto person = heard.find(r.name);
    if (voice != spelled.end() && voice->second != person->second) {
      out << voice->second;
    }
    out << '\n';
  }
}

void list_names(std::ostream& out) {
  for (std::string_view name : needed_recordings()) out << name << '\n';
}

}  // namespace zindrel
