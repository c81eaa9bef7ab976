// What check finds in small packs of real recordings, and the figures it
// measures them by.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "game/pack/recordings.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/lines.h"
#include "tests/tools/tone.h"
#include "tools/commands.h"
#include "tools/measure.h"
#include "tools/pack.h"
#include "tools/wording.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;
using testing::Lines;
using testing::lines_of;
using testing::ogg_tone;
using testing::TempDir;
using testing::Tone;

TEST(Measure, WeighsRecordingsAsTheGamePlaysThem) {
  // A 440 Hz sine peaking at -20 dBFS has a mean square of 0.005 (-23.0 dB);
  // BS.1770 adds -0.691 dB and barely weights 440 Hz, and dual mono counts
  // the one channel twice (+3.0 dB): -20.7 LUFS.
  const double sine = -20.7;
  const struct {
    Tone tone;
    double loudness, lead_ms;
  } cases[] = {
      {{}, sine, 0},
      {{.channels = 2}, sine, 0},   // stereo, heard as loud as mono
      {{.seconds = 0.2}, sine, 0},  // shorter than one gating block
      {{.level = -32}, sine - 12, 0},
      {{.lead = 0.05}, sine, 50},
      {{.rate = 22050, .channels = 3}, sine + 1.8, 0},  // L, R and centre
  };
  for (const auto& c : cases) {
    const Figures f = measure(ogg_tone(c.tone));
    EXPECT_EQ(f.rate, c.tone.rate);
    EXPECT_EQ(f.channels, c.tone.channels);
    EXPECT_NEAR(f.seconds, c.tone.seconds + c.tone.lead, 0.01);
    EXPECT_NEAR(f.loudness, c.loudness, 0.3)
        << c.tone.channels << " " << c.tone.seconds;
    EXPECT_NEAR(f.lead * 1000, c.lead_ms, 3.0);
  }
  EXPECT_EQ(measure(ogg_tone({.level = -90})).loudness,
            -std::numeric_limits<double>::infinity());
  EXPECT_EQ(testing::error_of([] {
              measure(std::vector<std::uint8_t>{'O', 'g', 'g', 'S'});
            }),
            "cannot decode the sound: not an Ogg Vorbis file");
}

// A sound for a pack: a tone, or bytes as they stand.
struct Sound {
  Tone tone;
  std::vector<std::uint8_t> bytes;
};

struct CheckCase {
  const char* what;
  std::map<std::string, Sound> changes;  // replaced or added recordings
  std::vector<std::string> removed;
  int status;
  Lines
      lines;  // patterns each output line but the summary must match, in order
};

Sound tone(Tone t) { return {t, {}}; }
Sound bytes(const std::string& text) {
  return {{}, {text.begin(), text.end()}};
}

// 44 bytes of header and a tenth of a second of silence: a sound the
// game's mixer plays, but not Ogg Vorbis.
std::vector<std::uint8_t> wav() {
  std::vector<std::uint8_t> w;
  auto text = [&w](const char* s) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto number = [&w](std::uint32_t n, int size) {
    for (int i = 0; i < size; ++i)
      w.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  };
  const std::uint32_t data = 8820;
  text("RIFF");
  number(36 + data, 4);
  text("WAVE");
  text("fmt ");
  number(16, 4);
  number(1, 2);
  number(1, 2);
  number(44100, 4);
  number(88200, 4);
  number(2, 2);
  number(16, 2);
  text("data");
  number(data, 4);
  w.resize(w.size() + data, 0);
  return w;
}

TEST(SoundpackCheck, NamesFaultsByFileAndWarnsWithFigures) {
  TempDir dir;
  const std::vector<std::uint8_t> plain = ogg_tone({});
  const std::string p = dir.path() + "/sounds.dat";
  const std::string prefix = "^" + p + ": ";
  const CheckCase cases[] = {
      {"every recording the game needs, no optional one", {}, {}, 0, {}},
      {"optional ones too",
       {{"and", tone({})},
        {"thousand", tone({})},
        {"45", tone({})},
        {"100", tone({})}},
       {},
       0,
       {}},
      {"missing recordings, named by file with their words",
       {},
       {"play", "7", "menumusic"},
       1,
       {R"(menumusic\.ogg: missing\. Music looped under every menu; .*)",
        R"(play\.ogg: missing, saying "Play"\. The main menu's item that starts a game\.)",
        R"(7\.ogg: missing, saying "seven"\. The number 7, said in level announcements, and the name of the 7 key\.)"}},
      {"damaged, undecodable and unknown entries",
       {{"c", bytes("not a sound")},
        {"d", {{}, wav()}},
        {"extra", tone({})},
        {"Play", tone({})},
        {"045", tone({})}},
       {},
       1,
       {R"(c\.ogg: .*cannot decode the sound.*)",
        R"(d\.ogg: cannot decode the sound: not an Ogg Vorbis file)",
        R"(entry 045\.dat: not a recording the game plays, so the game never reads it)",
        R"(entry Play\.dat: not a recording the game plays, .*)",
        R"(entry extra\.dat: not a recording the game plays, .*)"}},
      {"formats the game plays badly",
       {{"exit", tone({.rate = 22050})},
        {"arrows", tone({.rate = 48000, .channels = 2})},
        {"menumusic", tone({.channels = 3})},
        {"win", tone({.channels = 2})}},
       {},
       0,
       {R"(menumusic\.ogg: warning: 3 channels: the game plays in stereo, so make it mono or stereo)",
        R"(exit\.ogg: warning: sample rate 22050 Hz, not the game's 44100 Hz: record or convert it at 44100 Hz)",
        R"(arrows\.ogg: warning: sample rate 48000 Hz, .*)"}},
      {"speech far off the pack's own loudness; other sounds may differ",
       {{"play", tone({.level = -32})},
        {"b", tone({.level = -12})},
        {"c", tone({.level = -25})},
        {"d", tone({.level = -15})},
        {"e", tone({.level = -90})},
        {"menumusic", tone({.level = -40})},
        {"move", tone({.level = -3})}},
       {},
       0,
       {R"(play\.ogg: warning: loudness -\d\d\.\d LUFS, 1[12]\.\d LU quieter than the pack's median speech \(-\d\d\.\d LUFS\): match it to the rest)",
        R"(b\.ogg: warning: loudness -\d\d?\.\d LUFS, [78]\.\d LU louder than .*)",
        R"(e\.ogg: warning: silent: nothing in it reaches the loudness meter)",
        R"(e\.ogg: warning: 500 ms of leading silence.*)"}},
      {"silence before speech and prompts, not before music",
       {{"a", tone({.lead = 0.05})},
        {"move", tone({.lead = 0.03})},
        {"levelup", tone({.lead = 0.2})},
        {"b", tone({.lead = 0.004})}},
       {},
       0,
       {R"(move\.ogg: warning: [345]\d ms of leading silence: .*)",
        R"(a\.ogg: warning: [45]\d ms of leading silence: the game plays it straight after a key or the recording before, so trim it to under 10 ms)"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::vector<std::uint8_t>> sounds;
    for (std::string_view name : needed_recordings())
      sounds[std::string(name)] = plain;
    for (const std::string& name : c.removed) sounds.erase(name);
    for (const auto& [name, sound] : c.changes) {
      sounds[name] = sound.bytes.empty() ? ogg_tone(sound.tone) : sound.bytes;
    }
    write_pack(p, sounds);
    std::ostringstream out;
    EXPECT_EQ(check(p, read_wording(shipped_wording()), out), c.status);
    Lines lines = lines_of(out.str());
    ASSERT_FALSE(lines.empty());
    const std::string summary = lines.back();
    lines.pop_back();
    ASSERT_EQ(lines.size(), c.lines.size()) << out.str();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(std::regex_match(lines[i], std::regex(prefix + c.lines[i])))
          << lines[i] << "\n  does not match " << c.lines[i];
    }
    // The rows for scripts say the same, and give every recording's figures.
    std::ostringstream tsv;
    EXPECT_EQ(check(p, read_wording(shipped_wording()), tsv, true), c.status);
    Lines said;
    std::map<std::string, Lines> figures;
    for (const std::string& row : lines_of(tsv.str())) {
      if (row.starts_with("#")) continue;
      std::istringstream in(row);
      Lines fields;
      for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
      ASSERT_GE(fields.size(), 3u) << row;
      if (fields[0] == "figures") {
        ASSERT_EQ(fields.size(), 8u) << row;
        figures[fields[1]] = fields;
      } else {
        const bool unknown = fields[1].ends_with(".dat");
        said.push_back(p + ": " + (unknown ? "entry " : "") + fields[1] + ": " +
                       (fields[0] == "warning" ? "warning: " : "") + fields[2]);
      }
    }
    EXPECT_EQ(said, lines);
    if (c.status == 0) {
      EXPECT_EQ(figures.size(), sounds.size());
    }
    for (const auto& [name, sound] : c.changes) {
      if (!sound.bytes.empty() || find_recording(name) == nullptr) continue;
      const Lines& row = figures[name + ".ogg"];
      ASSERT_EQ(row.size(), 8u) << name;
      EXPECT_EQ(row[3], std::to_string(sound.tone.rate)) << name;
      EXPECT_EQ(row[4], std::to_string(sound.tone.channels)) << name;
      if (sound.tone.level >
          kSilenceDb) {  // a quieter one is silence throughout
        EXPECT_NEAR(std::stod(row[7]), sound.tone.lead * 1000, 5.0) << name;
      }
    }

    const std::size_t warnings = static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
          return l.find(": warning: ") != std::string::npos;
        }));
    const std::string tally =
        std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s");
    EXPECT_EQ(summary, c.status == 0
                           ? p +
                                 ": all 101 recordings the game needs are "
                                 "present and playable (" +
                                 std::to_string(sounds.size()) +
                                 " recordings in all), " + tally
                           : p + ": " +
                                 std::to_string(lines.size() - warnings) +
                                 " faults, " + tally);
  }
}

}  // namespace
}  // namespace zindrel
