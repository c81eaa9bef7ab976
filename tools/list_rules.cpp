// list_rules.cpp: the game's rules for its recordings, for scripts.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/core/difficulty.h"
#include "game/core/facts.h"
#include "game/pack/announcement.h"
#include "game/pack/answer_keys.h"
#include "game/pack/number_words.h"
#include "game/pack/recordings.h"
#include "tools/commands.h"

namespace zindrel {
namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string limit(double value) {
  if (value == 0 || !std::isfinite(value)) return "";
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

// The announcement with its numbers as {level}, {seconds} and {items}: the
// game's own announcement, asked with three numbers that are each one
// recording and that nothing else in it says.
std::string announcement_template() {
  const std::map<std::string, std::string> slots = {
      {"11", "{level}"}, {"12", "{seconds}"}, {"13", "{items}"}};
  std::vector<std::string> names;
  for (std::string name : announcement(11, 12, 13, {})) {
    if (name.ends_with(".ogg")) name.resize(name.size() - 4);
    const auto slot = slots.find(name);
    names.push_back(slot == slots.end() ? name : slot->second);
  }
  return joined(names);
}

}  // namespace

void list_rules(std::ostream& out) {
  out << "# The game's rules for its recordings, one a row, by the first "
         "column:\n"
         "# recording\tNAME\tKIND\tneeded|optional\tSHORTEST\tLONGEST\tCHANNELS"
         " (seconds and channels; empty: any)\n"
         "# key\tNAME (a key that answers in a level, named by its recording)\n"
         "# number\tN\tRECORDINGS\tWHOLE (the recordings that say N; the one "
         "that"
         " may say it instead, if a pack holds it)\n"
         "# announcement\tRECORDINGS ({level}, {seconds} and {items} say "
         "numbers)\n"
         "# level\tDIFFICULTY\tLEVEL\tSECONDS\tITEMS\n"
         "# fact\tNAME\tVALUE\n";
  for (const Recording& r : recordings()) {
    out << "recording\t" << r.name << '\t' << kind_name(r.kind) << '\t'
        << (r.optional ? "optional" : "needed") << '\t'
        << limit(r.length.min_seconds) << '\t' << limit(r.length.max_seconds)
        << '\t' << (r.channels ? std::to_string(r.channels) : "") << '\n';
  }
  for (const AnswerKey& key : answer_keys()) out << "key\t" << key.name << '\n';
  // Every number an announcement says: the levels, the seconds, the items.
  int most = kLevels * kAddedPerLevel;
  for (Difficulty d : kDifficulties)
    most = std::max(most, first_level_seconds(d));
  for (int n = 0; n <= most; ++n) {
    const std::vector<std::string> whole = getnumbers(n, {n});
    const std::vector<std::string> parts = getnumbers(n);
    out << "number\t" << n << '\t' << joined(parts) << '\t'
        << (whole != parts ? joined(whole) : "") << '\n';
  }
  out << "announcement\t" << announcement_template() << '\n';
  for (Difficulty d : kDifficulties) {
    for (int level = 1; level <= kLevels; ++level) {
      out << "level\t" << difficulty_name(d) << '\t' << level << '\t'
          << level_seconds(d, level) << '\t' << level * kAddedPerLevel << '\n';
    }
  }
  out << "fact\tcaption\t" << kCaption << '\n'
      << "fact\tarchive\t" << kArchiveFile << '\n'
      << "fact\tcountdown\t" << kCountdownFile << '\n'
      << "fact\thelp\t" << kHelpFile << '\n'
      << "fact\twindow\t" << kWindowWidth << 'x' << kWindowHeight << '\n'
      << "fact\tlevels\t" << kLevels << '\n';
  // How the mixer plays: what a recording is made at and a capture of the
  // game's output holds, in sample frames of 16-bit samples.
  out << "fact\trate\t" << kAudioFormat.frequency << '\n'
      << "fact\tchannels\t" << kAudioFormat.channels << '\n'
      << "fact\tbuffer\t" << kAudioFormat.buffer << '\n';
}

}  // namespace zindrel
