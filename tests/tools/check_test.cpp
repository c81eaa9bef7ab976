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
  bool raw = false;  // the bytes, even none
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
  return {{}, {text.begin(), text.end()}, true};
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
  const std::vector<std::uint8_t> music =
      ogg_tone({.channels = 2, .seconds = 20});
  const std::vector<std::uint8_t> click = ogg_tone({.seconds = 0.1});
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
        {"d", {{}, wav(), true}},
        {"e", bytes("")},
        {"f", {{}, std::vector<std::uint8_t>(9u << 20, 0), true}},
        {"thisislevle", tone({})},
        {"extra", tone({})},
        {"Play", tone({})},
        {"045", tone({})}},
       {"thisislevel"},
       1,
       {R"(c\.ogg: cannot decode the sound: not an Ogg Vorbis file: record or export it again as Ogg Vorbis)",
        R"(d\.ogg: a WAV file, not Ogg Vorbis: convert it, for example with sox -t wav d\.ogg -r 44100 -C 4 new\.ogg, then put new\.ogg in its place)",
        R"(e\.ogg: an empty file \(0 bytes\), not a recording: record e\.ogg again)",
        R"(f\.ogg: unpacks to more than the 8 MiB a recording may be: shorten it, or encode it at a lower quality \(oggenc -q 4; 8 MiB holds four minutes at 256 kbit/s\))",
        R"(thisislevel\.ogg: missing, saying "This is level"\. .*)",
        R"(045\.ogg: not a recording the game plays, so the game never reads it; did you mean 45\.ogg\? Pack it under that name)",
        R"(Play\.ogg: not a recording the game plays, .*)",
        R"(extra\.ogg: not a recording the game plays, so the game never reads it: leave it out \(zindrel-soundpack list names the recordings\))",
        R"(thisislevle\.ogg: not a recording the game plays, so the game never reads it; did you mean thisislevel\.ogg\? Pack it under that name)"}},
      {"formats the game plays badly",
       {{"exit", tone({.rate = 22050})},
        {"arrows", tone({.rate = 48000, .channels = 2})},
        {"menumusic", tone({.channels = 3, .seconds = 20})},
        {"win", tone({.channels = 2})}},
       {},
       0,
       {R"(menumusic\.ogg: warning: 3 channels, where the game needs 2: convert it \(sox menumusic\.ogg -c 2 new\.ogg\))",
        R"(exit\.ogg: warning: sample rate 22050 Hz, not the game's 44100 Hz: record or convert it at 44100 Hz \(sox exit\.ogg -r 44100 new\.ogg\))",
        R"(arrows\.ogg: warning: sample rate 48000 Hz, .*)"}},
      // The lengths list --tsv states, and silence said as silence.
      {"too long, too short, silent",
       {{"enter", tone({.seconds = 0.3})},
        {"menumusic", tone({.channels = 2, .seconds = 5})},
        {"b", tone({.seconds = 3.5})},
        {"play", tone({.level = -90, .lead = 0.5})}},
       {},
       0,
       {R"(menumusic\.ogg: warning: lasts 5 s, shorter than the 20 s it must last \(the game needs 20 to 40 s\): make it longer)",
        R"(enter\.ogg: warning: lasts 300 ms, longer than the 150 ms it may last: cut it or record it shorter \(sox enter\.ogg short\.ogg trim 0 0\.150 keeps its start\))",
        R"(play\.ogg: warning: silent: not one sample reaches -40 dBFS in its 1 s: record it again)",
        R"(b\.ogg: warning: lasts 3\.5 s, longer than the 3 s it may last: .*)"}},
      {"speech far off the pack's own loudness; other sounds may differ",
       {{"play", tone({.level = -32})},
        {"b", tone({.level = -12})},
        {"c", tone({.level = -25})},
        {"d", tone({.level = -15})},
        {"e", tone({.level = -90})},
        {"menumusic", tone({.channels = 2, .seconds = 20, .level = -40})},
        {"move", tone({.level = -3})}},
       {},
       0,
       {R"(play\.ogg: warning: loudness -\d\d\.\d LUFS, 1[12]\.\d LU quieter than the pack's median speech \(-\d\d\.\d LUFS\): match it to the rest \(sox play\.ogg new\.ogg gain 1[12]\.\d\))",
        R"(b\.ogg: warning: loudness -\d\d?\.\d LUFS, [78]\.\d LU louder than .*: match it to the rest \(sox b\.ogg new\.ogg gain -[78]\.\d\))",
        R"(e\.ogg: warning: silent: not one sample reaches -40 dBFS in its 500 ms: record it again)"}},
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
      sounds[std::string(name)] = name == "menumusic" ? music
                                  : name == "enter"   ? click
                                                      : plain;
    for (const std::string& name : c.removed) sounds.erase(name);
    for (const auto& [name, sound] : c.changes) {
      sounds[name] = sound.raw ? sound.bytes : ogg_tone(sound.tone);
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
        // Rows name an unknown entry as it is, people the file it was.
        std::string file = fields[1];
        if (file.ends_with(".dat")) file.replace(file.size() - 3, 3, "ogg");
        said.push_back(p + ": " + file + ": " +
                       (fields[0] == "warning" ? "warning: " : "") + fields[2]);
      }
    }
    EXPECT_EQ(said, lines);
    if (c.status == 0) {
      EXPECT_EQ(figures.size(), sounds.size());
    }
    for (const auto& [name, sound] : c.changes) {
      if (sound.raw || find_recording(name) == nullptr) continue;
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

TEST(SoundpackCheck, WarnsOfWholeNumbersTheTableWordsButThePackLacks) {
  TempDir dir;
  const std::string p = dir.path() + "/sounds.dat";
  std::map<std::string, std::vector<std::uint8_t>> sounds;
  for (std::string_view name : needed_recordings())
    sounds[std::string(name)] = ogg_tone({.seconds = 0.1});
  sounds["menumusic"] = ogg_tone({.channels = 2, .seconds = 20});
  sounds["45"] = ogg_tone({.seconds = 0.1});
  write_pack(p, sounds);
  // 45 is recorded; 21 and 100 are worded only; "and" is never said.
  const Wording words = read_wording(
      "20\tspeech\tzwanzig\n1\tspeech\teins\n21\tspeech\teinundzwanzig\n"
      "45\tspeech\tfünfundvierzig\n100\tspeech\thundert\nand\tspeech\tund\n");
  std::ostringstream out;
  EXPECT_EQ(check(p, words, out), 0);
  EXPECT_EQ(lines_of(out.str()),
            (Lines{p + ": 21.ogg: warning: missing, though the wording table "
                       "words it (\"einundzwanzig\"): the game will say 21 as "
                       "\"zwanzig\" \"eins\" instead; record 21.ogg, or drop "
                       "its row from the table",
                   p + ": 100.ogg: warning: missing, though the wording table "
                       "words it (\"hundert\"): the game will say 100 as "
                       "\"eins\" hundred.ogg instead; record 100.ogg, or drop "
                       "its row from the table",
                   p + ": all 101 recordings the game needs are present and "
                       "playable (102 recordings in all), 2 warnings"}));
}

}  // namespace
}  // namespace zindrel
