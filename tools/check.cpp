// check.cpp: a sound archive as the game would play it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "game/core/environment.h"
#include "game/core/error.h"
#include "game/core/facts.h"
#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/pack/recordings.h"
#include "game/pack/sound_name.h"
#include "game/platform/sdl/sdl_platform.h"
#include "tools/commands.h"
#include "tools/measure.h"

namespace zindrel {
namespace {

std::string fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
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

// The warnings about one recording that the game would play badly.
std::vector<std::string> warnings(const Heard& h, double speech_median) {
  const Figures& f = h.figures;
  std::vector<std::string> lines;
  if (f.rate != kRate) {
    lines.push_back("sample rate " + std::to_string(f.rate) +
                    " Hz, not the game's " + std::to_string(kRate) +
                    " Hz: record or convert it at " + std::to_string(kRate) +
                    " Hz");
  }
  if (f.channels > kMaxChannels) {
    lines.push_back(std::to_string(f.channels) +
                    " channels: the game plays in stereo, so make it mono or "
                    "stereo");
  }
  const Kind kind = h.recording->kind;
  if (kind == Kind::speech && !std::isfinite(f.loudness)) {
    lines.push_back("silent: nothing in it reaches the loudness meter");
  } else if (kind == Kind::speech && std::isfinite(speech_median) &&
             std::fabs(f.loudness - speech_median) > kLoudnessTolerance) {
    const double off = f.loudness - speech_median;
    lines.push_back("loudness " + fixed(f.loudness, 1) + " LUFS, " +
                    fixed(std::fabs(off), 1) + " LU " +
                    (off < 0 ? "quieter" : "louder") +
                    " than the pack's median speech (" +
                    fixed(speech_median, 1) + " LUFS): match it to the rest");
  }
  if ((kind == Kind::speech || kind == Kind::prompt) && f.lead >= kLeadMax) {
    lines.push_back(fixed(f.lead * 1000, 0) +
                    " ms of leading silence: the game plays it straight after "
                    "a key or the recording before, so trim it to under " +
                    fixed(kLeadMax * 1000, 0) + " ms");
  }
  return lines;
}

std::string plural(std::size_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What check prints, as lines for people or as tab-separated rows.
struct Report {
  std::ostream& out;
  const std::string& path;
  bool tsv;
  std::size_t faults = 0;
  std::size_t warned = 0;

  void line(const char* type, const std::string& file, const std::string& why) {
    if (tsv) {
      out << type << '\t' << file << '\t' << why << '\n';
    } else {
      out << path << ": " << file << ": "
          << (std::string(type) == "warning" ? "warning: " : "") << why << '\n';
    }
  }
  void fault(const std::string& file, const std::string& why) {
    line("fault", file, why);
    ++faults;
  }
  void warning(const std::string& file, const std::string& why) {
    line("warning", file, why);
    ++warned;
  }
  void figures(const Heard& h) {
    if (!tsv) return;
    const Figures& f = h.figures;
    out << "figures\t" << h.recording->name << ".ogg\t"
        << kind_name(h.recording->kind) << '\t' << f.rate << '\t' << f.channels
        << '\t' << fixed(f.seconds, 3) << '\t'
        << (std::isfinite(f.loudness) ? fixed(f.loudness, 2) : "-inf") << '\t'
        << fixed(f.lead * 1000, 1) << '\n';
  }
};

}  // namespace

int check(const std::string& path, const Wording& words, std::ostream& out,
          bool tsv) {
  auto archive = Archive::open(path);
  // Decoding as the game does needs an open mixer, not a sound card.
  set_default_env("SDL_AUDIODRIVER", "dummy");
  SdlPlatform sdl;
  sdl.open_audio(kAudioFormat);
  return check(*archive, words, out, tsv);
}

int check(const Archive& archive, const Wording& words, std::ostream& out,
          bool tsv) {
  const std::string& path = archive.path();
  Report report{out, path, tsv};
  if (tsv) {
    out << "# figures\tfile\tkind\trate\tchannels\tseconds\tloudness_lufs"
           "\tlead_ms\n"
        << "# fault|warning\tfile\twhat\n";
  }
  const std::vector<std::string> names = archive.names();
  const std::set<std::string> entries(names.begin(), names.end());
  std::vector<Heard> heard;
  for (const Recording& r : recordings()) {
    const std::string file = r.name + ".ogg";
    if (!entries.contains(entry_name(r.name))) {
      if (r.optional) continue;
      const auto said = words.find(r.name);
      report.fault(
          file, said == words.end()
                    ? "missing. " + r.purpose
                    : "missing, saying \"" + said->second + "\". " + r.purpose);
      continue;
    }
    try {
      const std::vector<std::uint8_t> sound = load_sound(archive, r.name);
      SdlPlatform::check_decodes(sound);
      heard.push_back({&r, measure(sound)});
    } catch (const Error& e) {
      report.fault(file, e.what());
    }
  }
  for (const std::string& name : names) {
    if (find_recording(base_name(name)) == nullptr) {
      report.fault(
          (tsv ? "" : "entry ") + name,
          "not a recording the game plays, so the game never reads it");
    }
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
  if (tsv) return report.faults == 0 ? 0 : 1;
  if (report.faults != 0) {
    out << path << ": " << plural(report.faults, "fault") << ", "
        << plural(report.warned, "warning") << '\n';
    return 1;
  }
  out << path << ": all " << needed_recordings().size()
      << " recordings the game needs are present and playable ("
      << plural(heard.size(), "recording") << " in all), "
      << plural(report.warned, "warning") << '\n';
  return 0;
}

}  // namespace zindrel
