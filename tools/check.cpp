// check.cpp: a sound archive as the game would play it.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "game/pack/archive.h"
#include "game/pack/number_words.h"
#include "game/pack/pack_faults.h"
#include "game/pack/recordings.h"
#include "game/pack/sound_name.h"
#include "tools/commands.h"
#include "tools/measure.h"
#include "tools/near_name.h"

namespace zindrel {
namespace {

std::string fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// A length as a pack maker reads it: "463 ms", "5.0 s", "20 s".
std::string duration(double seconds) {
  if (seconds < 1) return fixed(seconds * 1000, 0) + " ms";
  return fixed(seconds, seconds == std::floor(seconds) ? 0 : 1) + " s";
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Heard {
  const Recording* recording;
  Figures figures;
};

std::string length_warning(const Recording& r, double seconds) {
  const Length& l = r.length;
  const bool range = l.min_seconds > 0 && std::isfinite(l.max_seconds);
  const std::string needs = range
                                ? "the game needs " + fixed(l.min_seconds, 0) +
                                      " to " + duration(l.max_seconds)
                                : "";
  if (seconds > l.max_seconds) {
    return "lasts " + duration(seconds) + ", longer than the " +
           duration(l.max_seconds) + " it may last" +
           (range ? " (" + needs + ")" : "") +
           ": cut it or record it shorter (sox " + r.name + ".ogg short.ogg " +
           "trim 0 " + fixed(l.max_seconds, 3) + " keeps its start)";
  }
  if (seconds < l.min_seconds) {
    return "lasts " + duration(seconds) + ", shorter than the " +
           duration(l.min_seconds) + " it must last" +
           (range ? " (" + needs + ")" : "") + ": make it longer";
  }
  return "";
}

// The warnings about one recording that the game would play badly.
std::vector<std::string> warnings(const Heard& h, double speech_median) {
  const Figures& f = h.figures;
  const Recording& r = *h.recording;
  std::vector<std::string> lines;
  if (f.rate != kRate) {
    lines.push_back("sample rate " + std::to_string(f.rate) +
                    " Hz, not the game's " + std::to_string(kRate) +
                    " Hz: record or convert it at " + std::to_string(kRate) +
                    " Hz (sox " + r.name + ".ogg -r " + std::to_string(kRate) +
                    " new.ogg)");
  }
  if (r.channels != 0 && f.channels != r.channels) {
    lines.push_back(std::to_string(f.channels) + " channel" +
                    (f.channels == 1 ? "" : "s") + ", where the game needs " +
                    std::to_string(r.channels) + ": convert it (sox " + r.name +
                    ".ogg -c " + std::to_string(r.channels) + " new.ogg)");
  } else if (f.channels > kMaxChannels) {
    lines.push_back(std::to_string(f.channels) +
                    " channels: the game plays in stereo, so make it mono or "
                    "stereo (sox " +
                    r.name + ".ogg -c 1 new.ogg)");
  }
  const std::string length = length_warning(r, f.seconds);
  if (!length.empty()) lines.push_back(length);
  const Kind kind = r.kind;
  if (f.silent && kind != Kind::music) {
    // Silence throughout is no leading silence to trim.
    lines.push_back("silent: not one sample reaches " + fixed(kSilenceDb, 0) +
                    " dBFS in its " + duration(f.seconds) +
                    ": record it again");
    return lines;
  }
  if (kind == Kind::speech && std::isfinite(f.loudness) &&
      std::isfinite(speech_median) &&
      std::fabs(f.loudness - speech_median) > kLoudnessTolerance) {
    const double off = f.loudness - speech_median;
    lines.push_back(
        "loudness " + fixed(f.loudness, 1) + " LUFS, " +
        fixed(std::fabs(off), 1) + " LU " + (off < 0 ? "quieter" : "louder") +
        " than the pack's median speech (" + fixed(speech_median, 1) +
        " LUFS): match it to the rest (sox " + r.name + ".ogg new.ogg gain " +
        fixed(-off, 1) + ")");
  }
  if ((kind == Kind::speech || kind == Kind::prompt) && f.lead >= kLeadMax) {
    lines.push_back(fixed(f.lead * 1000, 0) +
                    " ms of leading silence: the game plays it straight after "
                    "a key or the recording before, so trim it to under " +
                    fixed(kLeadMax * 1000, 0) + " ms");
  }
  return lines;
}

// The words the game says `number` with in a pack of `entries`, quoted from
// `words` where it has them: "veinte" "uno".
std::string said_as(int number, const std::vector<std::string>& entries,
                    const Wording& words) {
  std::string said;
  for (const std::string& part : getnumbers(number, whole_numbers(entries))) {
    const auto w = words.find(part);
    said += (said.empty() ? "" : " ") +
            (w == words.end() ? part + ".ogg" : "\"" + w->second + "\"");
  }
  return said;
}

// The number a recording of a whole number says, or -1.
int number_of(const std::string& name) {
  if (name.empty() || name.size() > 3) return -1;
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The recordings the game plays that `entries` lacks, by base name.
std::vector<std::string> absent(const std::set<std::string>& entries) {
  std::vector<std::string> names;
  for (const Recording& r : recordings()) {
    if (!entries.contains(entry_name(r.name))) names.push_back(r.name);
  }
  return names;
}

struct Report {
  std::ostream& out;
  const RecordingName& name;  // empty for rows
  Findings found;

  void line(const char* type, const std::string& file, const std::string& why) {
    if (!name) {
      out << type << '\t' << file << '\t' << why << '\n';
    } else {
      out << name(file) << ": "
          << (std::string(type) == "warning" ? "warning: " : "") << why << '\n';
    }
  }
  void fault(const std::string& file, const std::string& why) {
    line("fault", file, why);
    ++found.faults;
  }
  void warning(const std::string& file, const std::string& why) {
    line("warning", file, why);
    ++found.warnings;
  }
  void figures(const Heard& h) {
    if (name) return;
    const Figures& f = h.figures;
    out << "figures\t" << h.recording->name << ".ogg\t"
        << kind_name(h.recording->kind) << '\t' << f.rate << '\t' << f.channels
        << '\t' << fixed(f.seconds, 3) << '\t'
        << (std::isfinite(f.loudness) ? fixed(f.loudness, 2) : "-inf") << '\t'
        << fixed(f.lead * 1000, 1) << '\n';
  }
};

std::string plural(std::size_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

Findings check_lines(const Archive& archive, const Wording& words,
                     std::ostream& out, const RecordingName& name) {
  Report report{out, name, {}};
  const std::vector<std::string> names = archive.names();
  const std::set<std::string> entries(names.begin(), names.end());
  const std::vector<std::string> lacking = absent(entries);
  std::vector<Heard> heard;
  for (const Recording& r : recordings()) {
    const std::string file = r.name + ".ogg";
    if (!entries.contains(entry_name(r.name))) {
      const auto said = words.find(r.name);
      if (!r.optional) {
        report.fault(file, said == words.end()
                               ? "missing. " + r.purpose
                               : "missing, saying \"" + said->second + "\". " +
                                     r.purpose);
        ++report.found.missing;
      } else if (const int n = number_of(r.name);
                 n >= 0 && said != words.end()) {
        report.warning(file, "missing, though the wording table words it (\"" +
                                 said->second + "\"): the game will say " +
                                 std::to_string(n) + " as " +
                                 said_as(n, names, words) +
                                 " instead; record " + file +
                                 ", or drop its row from the table");
      }
      continue;
    }
    try {
      const std::vector<std::uint8_t> sound =
          read_playable(archive, r.name, Depth::full);
      heard.push_back({&r, measure(sound)});
    } catch (const Error& e) {
      report.fault(file, e.what());
    }
  }
  for (const std::string& entry : names) {
    const std::string base = base_name(entry);
    if (find_recording(base) != nullptr) continue;
    std::string why =
        "not a recording the game plays, so the game never reads it";
    const std::vector<std::string> near = near_names(base, lacking);
    if (!near.empty()) {
      why += "; did you mean " + near[0] + ".ogg" +
             (near.size() > 1 ? " or " + near[1] + ".ogg" : "") +
             "? Pack it under that name";
    } else {
      why += ": leave it out (zindrel-soundpack list names the recordings)";
    }
    // Scripts get the entry itself; people the file it was packed from.
    report.fault(!name || base.empty() ? entry : base + ".ogg", why);
  }

  std::vector<double> speech;
  for (const Heard& h : heard) {
    if (h.recording->kind == Kind::speech &&
        std::isfinite(h.figures.loudness)) {
      speech.push_back(h.figures.loudness);
    }
  }
  const double speech_median = speech.empty() ? NAN : median(std::move(speech));
  for (const Heard& h : heard) {
    report.figures(h);
    for (const std::string& line : warnings(h, speech_median)) {
      report.warning(h.recording->name + ".ogg", line);
    }
  }
  report.found.recordings = heard.size();
  return report.found;
}

int check(const std::string& path, const Wording& words, std::ostream& out,
          bool tsv) {
  const std::filesystem::path folder = path_of(path);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return check(*Archive::open(path), words, out, tsv);
  }
  // A folder is checked as the archive pack would make of it, unwritten.
  std::ostringstream skipped;
  const Entries sounds = folder_recordings(folder, tsv ? skipped : out);
  return check(*Archive::open_bytes(pack_bytes(sounds), path), words, out, tsv);
}

int check(const Archive& archive, const Wording& words, std::ostream& out,
          bool tsv) {
  const std::string& path = archive.path();
  if (tsv) {
    out << "# figures\tfile\tkind\trate\tchannels\tseconds\tloudness_lufs"
           "\tlead_ms\n"
        << "# fault|warning\tfile\twhat\n";
    return check_lines(archive, words, out, {}).faults == 0 ? 0 : 1;
  }
  const Findings found = check_lines(
      archive, words, out,
      [&path](const std::string& file) { return path + ": " + file; });
  if (found.faults != 0) {
    out << path << ": " << plural(found.faults, "fault") << ", "
        << plural(found.warnings, "warning") << '\n';
    return 1;
  }
  out << path << ": all " << needed_recordings().size()
      << " recordings the game needs are present and playable ("
      << plural(found.recordings, "recording") << " in all), "
      << plural(found.warnings, "warning") << '\n';
  return 0;
}

}  // namespace zindrel
