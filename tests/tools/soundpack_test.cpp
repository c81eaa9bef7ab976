// The sound-pack tool: its list, the files pack passes over, and what check
// finds in small packs of real recordings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "game/pack/archive.h"
#include "tools/pack.h"
#include "game/pack/recordings.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tone.h"
#include "tools/commands.h"
#include "tools/measure.h"
#include "tools/wording.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;
using testing::ogg_tone;
using testing::TempDir;
using testing::Tone;

Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(WordingTable, ReadsRowsAndPassesOverCommentsAndSettings) {
  const Wording words = read_wording(
      "# a comment\n"
      "voice\tflite\trms\n"           // a setting: not a kind of recording
      "rate: 44100\n"
      "\n"
      "play\tspeech\tJugar\r\n"       // written on another system
      "win\tmix\tYou win!\textra\n"   // a column after the words
      "\tspeech\tno name\n"
      "exit\tspeech\tSalir");         // no newline at the end
  EXPECT_EQ(words, (Wording{{"play", "Jugar"}, {"win", "You win!"}, {"exit", "Salir"}}));
}

TEST(SoundpackList, NamesEveryRecordingWithItsWordsAndPurposeOnce) {
  std::ostringstream out;
  list(read_wording(shipped_wording()), out);
  const Lines lines = lines_of(out.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("# file\twords\t"));
  ASSERT_EQ(lines.size(), recordings().size() + 1);
  std::map<std::string, Lines> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    Lines fields;
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 3u) << lines[i];
    EXPECT_FALSE(fields[2].empty()) << lines[i];
    EXPECT_TRUE(rows.emplace(fields[0], fields).second) << lines[i];
    const Recording& r = recordings()[i - 1];
    EXPECT_EQ(fields[0], r.name + ".ogg");
    // The shipped table words every recording that a pack must hold and
    // that speaks; the whole numbers are for other languages' tables.
    if (r.kind == Kind::speech && !r.optional) {
      EXPECT_NE(fields[1], "(not in the wording table)") << lines[i];
    }
    EXPECT_EQ(fields[2].starts_with("optional: "), r.optional) << lines[i];
  }
  EXPECT_EQ(rows["play.ogg"][1], "Play");
  EXPECT_EQ(rows["menumusic.ogg"][1], "(no words)");
  EXPECT_EQ(rows["and.ogg"][1], "and");
  EXPECT_EQ(rows["45.ogg"][1], "(not in the wording table)");
}

TEST(SoundpackPack, PacksTheGamesRecordingsAndSaysWhyItSkipsEveryOtherFile) {
  TempDir dir;
  const fs::path sounds = fs::path(dir.path()) / "sounds";
  fs::create_directories(sounds / "folder.ogg");
  const std::vector<std::uint8_t> tone = {'O', 'g', 'g', 'S'};
  for (const char* name : {"enter.ogg", "45.ogg", "and.ogg", "Play.ogg",
                           "ENTER.OGG", "Hello.ogg", "notes.txt", "exit.ogg~",
                           "extra.ogg", ".ogg"}) {
    testing::write_file((sounds / name).string(), tone);
  }
  ASSERT_EQ(mkfifo((sounds / "fifo.ogg").c_str(), 0600), 0);
  fs::create_symlink(sounds / "gone", sounds / "link.ogg");

  std::ostringstream warnings;
  const std::string archive = dir.path() + "/sounds.dat";
  // Three bytes are no recording: the archive is written, and refused.
  EXPECT_EQ(testing::error_of([&] { pack(sounds, archive, warnings); }),
            archive + ": written, but the game cannot play it: 100 recordings "
                      "it needs are missing and 3 do not decode");
  const std::string folder = sounds.string() + "/";
  Lines skipped = lines_of(warnings.str());
  skipped.resize(10);
  EXPECT_EQ(skipped,
            (Lines{folder + ".ogg: skipped: not an Ogg Vorbis recording: its "
                            "name does not end in .ogg",
                   folder + "ENTER.OGG: skipped: upper-case letters in its "
                            "name: the game reads only enter.ogg",
                   folder + "Hello.ogg: skipped: upper-case letters in its "
                            "name, and the game plays no recording hello.ogg",
                   folder + "Play.ogg: skipped: upper-case letters in its "
                            "name: the game reads only play.ogg",
                   folder + "exit.ogg~: skipped: not an Ogg Vorbis recording: "
                            "its name does not end in .ogg",
                   folder + "extra.ogg: skipped: the game plays no recording "
                            "of that name",
                   folder + "fifo.ogg: skipped: not a regular file",
                   folder + "folder.ogg: skipped: a folder, not a recording",
                   folder + "link.ogg: skipped: not a regular file",
                   folder + "notes.txt: skipped: not an Ogg Vorbis recording: "
                            "its name does not end in .ogg"}));
  EXPECT_EQ(Archive::open(archive)->names(),
            (Lines{"45.dat", "and.dat", "enter.dat"}));

  EXPECT_THAT(warnings.str(),
              HasSubstr("\n" + archive + ": enter.ogg: the recording is incomplete: "
                        "its Ogg stream is cut short\n"));

  std::ostringstream none;
  fs::remove_all(sounds);
  fs::create_directories(sounds);
  testing::write_file((sounds / "notes.txt").string(), tone);
  EXPECT_EQ(testing::error_of([&] { pack(sounds, archive, none); }),
            sounds.string() + ": no recordings to pack");
  EXPECT_THAT(testing::error_of([&] { pack(dir.path() + "/nowhere", archive, none); }),
              HasSubstr("/nowhere: No such file or directory"));
}

TEST(SoundpackPack, ReadsBackWhatItWroteAndRefusesAPackTheGameCannotPlay) {
  const std::vector<std::uint8_t> good = ogg_tone({.seconds = 0.1});
  const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const struct {
    const char* what;
    std::map<std::string, std::vector<std::uint8_t>> changes;  // empty: removed
    std::string error;  // after "ARCHIVE: "; empty when it plays
    Lines faults;       // how each line after "ARCHIVE: " on the warnings starts
  } cases[] = {
      {"every recording, and an optional one", {{"45.ogg", good}}, "", {}},
      {"one missing, one skipped",
       {{"c.ogg", {}}, {"play.ogg", {}}, {"Play.ogg", good}},
       "written, but the game cannot play it: 2 recordings it needs are missing",
       {"play.ogg: missing (", "c.ogg: missing ("}},
      {"one that is no sound, one cut short, an optional one broken",
       {{"exit.ogg", {'n', 'o', 'p', 'e'}}, {"enter.ogg", cut}, {"45.ogg", {'O', 'g', 'g', 'S', 0}}},
       "written, but the game cannot play it: 3 do not decode",
       {"enter.ogg: the recording is incomplete: its Ogg stream is cut short",
        "exit.ogg: cannot decode the sound: not an Ogg Vorbis file",
        "45.ogg: the recording is incomplete: its Ogg stream is cut short"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path sounds = fs::path(dir.path()) / "sounds";
    fs::create_directories(sounds);
    for (std::string_view name : needed_recordings()) {
      testing::write_file((sounds / (std::string(name) + ".ogg")).string(), good);
    }
    for (const auto& [file, bytes] : c.changes) {
      if (bytes.empty()) {
        fs::remove(sounds / file);
      } else {
        testing::write_file((sounds / file).string(), bytes);
      }
    }
    const std::string archive = dir.path() + "/sounds.dat";
    std::ostringstream warnings;
    if (c.error.empty()) {
      EXPECT_EQ(pack(sounds, archive, warnings), needed_recordings().size() + 1);
      EXPECT_EQ(warnings.str(), "");
      continue;
    }
    EXPECT_EQ(testing::error_of([&] { pack(sounds, archive, warnings); }), archive + ": " + c.error);
    Lines faults;
    for (const std::string& line : lines_of(warnings.str())) {
      if (line.starts_with(archive + ": ")) faults.push_back(line.substr(archive.size() + 2));
    }
    ASSERT_EQ(faults.size(), c.faults.size()) << warnings.str();
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_TRUE(faults[i].starts_with(c.faults[i])) << faults[i];
    }
    EXPECT_TRUE(fs::exists(archive));  // left for check to say more
  }
}

TEST(SoundpackUnpack, GivesBackThePackedFilesAndWritesNothingElse) {
  TempDir dir;
  const std::string archive = dir.path() + "/sounds.dat";
  const std::vector<std::uint8_t> enter = ogg_tone({.seconds = 0.1});
  const std::vector<std::uint8_t> other = {'O', 'g', 'g', 'S'};
  write_pack(archive, {{"enter", enter}, {"45", other}, {"Play", other},
                       {"../evil", other}});
  const fs::path folder = fs::path(dir.path()) / "new" / "sounds";
  std::ostringstream warnings;
  EXPECT_EQ(unpack(archive, folder, warnings), 2u);
  EXPECT_EQ(testing::read_file((folder / "enter.ogg").string()), enter);
  EXPECT_EQ(testing::read_file((folder / "45.ogg").string()), other);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "new" / "evil.ogg"));
  EXPECT_EQ(lines_of(warnings.str()),
            (Lines{archive + ": entry ../evil.dat: skipped: not a recording the game plays",
                   archive + ": entry Play.dat: skipped: not a recording the game plays"}));
  // A second unpack into the same folder would write over the first.
  EXPECT_EQ(testing::error_of([&] { unpack(archive, folder, warnings); }),
            (folder / "45.ogg").string() + ": already exists; unpack writes no file over another");
  EXPECT_EQ(testing::read_file((folder / "45.ogg").string()), other);
}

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
      {{.channels = 2}, sine, 0},             // stereo, heard as loud as mono
      {{.seconds = 0.2}, sine, 0},            // shorter than one gating block
      {{.level = -32}, sine - 12, 0},
      {{.lead = 0.05}, sine, 50},
      {{.rate = 22050, .channels = 3}, sine + 1.8, 0},  // L, R and centre
  };
  for (const auto& c : cases) {
    const Figures f = measure(ogg_tone(c.tone));
    EXPECT_EQ(f.rate, c.tone.rate);
    EXPECT_EQ(f.channels, c.tone.channels);
    EXPECT_NEAR(f.seconds, c.tone.seconds + c.tone.lead, 0.01);
    EXPECT_NEAR(f.loudness, c.loudness, 0.3) << c.tone.channels << " " << c.tone.seconds;
    EXPECT_NEAR(f.lead * 1000, c.lead_ms, 3.0);
  }
  EXPECT_EQ(measure(ogg_tone({.level = -90})).loudness, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(testing::error_of([] { measure(std::vector<std::uint8_t>{'O', 'g', 'g', 'S'}); }),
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
  Lines lines;  // patterns each output line but the summary must match, in order
};

Sound tone(Tone t) { return {t, {}}; }
Sound bytes(const std::string& text) { return {{}, {text.begin(), text.end()}}; }

// 44 bytes of header and a tenth of a second of silence: a sound the
// game's mixer plays, but not Ogg Vorbis.
std::vector<std::uint8_t> wav() {
  std::vector<std::uint8_t> w;
  auto text = [&w](const char* s) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto number = [&w](std::uint32_t n, int size) {
    for (int i = 0; i < size; ++i) w.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  };
  const std::uint32_t data = 8820;
  text("RIFF"); number(36 + data, 4); text("WAVE");
  text("fmt "); number(16, 4); number(1, 2); number(1, 2); number(44100, 4);
  number(88200, 4); number(2, 2); number(16, 2);
  text("data"); number(data, 4);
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
       {{"and", tone({})}, {"thousand", tone({})}, {"45", tone({})}, {"100", tone({})}},
       {}, 0, {}},
      {"missing recordings, named by file with their words",
       {}, {"play", "7", "menumusic"}, 1,
       {R"(menumusic\.ogg: missing \(music looped under every menu, .*\))",
        R"(play\.ogg: missing: "Play" \(main menu item: play a game\))",
        R"(7\.ogg: missing: "seven" \(the number 7 in level announcements, and the name of the 7 key\))"}},
      {"damaged, undecodable and unknown entries",
       {{"c", bytes("not a sound")}, {"d", {{}, wav()}}, {"extra", tone({})},
        {"Play", tone({})}, {"045", tone({})}},
       {}, 1,
       {R"(c\.ogg: .*cannot decode the sound.*)",
        R"(d\.ogg: cannot decode the sound: not an Ogg Vorbis file)",
        R"(entry 045\.dat: not a recording the game plays, so the game never reads it)",
        R"(entry Play\.dat: not a recording the game plays, .*)",
        R"(entry extra\.dat: not a recording the game plays, .*)"}},
      {"formats the game plays badly",
       {{"exit", tone({.rate = 22050})}, {"arrows", tone({.rate = 48000, .channels = 2})},
        {"menumusic", tone({.channels = 3})}, {"win", tone({.channels = 2})}},
       {}, 0,
       {R"(menumusic\.ogg: warning: 3 channels: the game plays in stereo, so make it mono or stereo)",
        R"(exit\.ogg: warning: sample rate 22050 Hz, not the game's 44100 Hz: record or convert it at 44100 Hz)",
        R"(arrows\.ogg: warning: sample rate 48000 Hz, .*)"}},
      {"speech far off the pack's own loudness; other sounds may differ",
       {{"play", tone({.level = -32})}, {"b", tone({.level = -12})},
        {"c", tone({.level = -25})}, {"d", tone({.level = -15})},
        {"e", tone({.level = -90})}, {"menumusic", tone({.level = -40})},
        {"move", tone({.level = -3})}},
       {}, 0,
       {R"(play\.ogg: warning: loudness -\d\d\.\d LUFS, 1[12]\.\d LU quieter than the pack's median speech \(-\d\d\.\d LUFS\): match it to the rest)",
        R"(b\.ogg: warning: loudness -\d\d?\.\d LUFS, [78]\.\d LU louder than .*)",
        R"(e\.ogg: warning: silent: nothing in it reaches the loudness meter)",
        R"(e\.ogg: warning: 500 ms of leading silence.*)"}},
      {"silence before speech and prompts, not before music",
       {{"a", tone({.lead = 0.05})}, {"move", tone({.lead = 0.03})},
        {"levelup", tone({.lead = 0.2})}, {"b", tone({.lead = 0.004})}},
       {}, 0,
       {R"(move\.ogg: warning: [345]\d ms of leading silence: .*)",
        R"(a\.ogg: warning: [45]\d ms of leading silence: the game plays it straight after a key or the recording before, so trim it to under 10 ms)"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::vector<std::uint8_t>> sounds;
    for (std::string_view name : needed_recordings()) sounds[std::string(name)] = plain;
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
      for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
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
      if (sound.tone.level > kSilenceDb) {  // a quieter one is silence throughout
        EXPECT_NEAR(std::stod(row[7]), sound.tone.lead * 1000, 5.0) << name;
      }
    }

    const std::size_t warnings = static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(),
        [](const std::string& l) { return l.find(": warning: ") != std::string::npos; }));
    const std::string tally = std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s");
    EXPECT_EQ(summary, c.status == 0
                           ? p + ": all 101 recordings the game needs are present and playable (" +
                                 std::to_string(sounds.size()) + " recordings in all), " + tally
                           : p + ": " + std::to_string(lines.size() - warnings) + " faults, " + tally);
  }
}

// Runs the built tool with `args`; its status and what it wrote on both
// streams, or on the one `args` leaves, as in "--help 2>/dev/null".
std::pair<int, std::string> tool(const std::string& args) {
  const std::string command = "{ " + std::string(ZINDREL_SOUNDPACK) + " " + args + "; } 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char chunk[4096];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SoundpackTool, EndsEveryFailureWithOneLineAndItsStatus) {
  TempDir dir;
  testing::write_file(dir.path() + "/es.tsv",
                      {'p', 'l', 'a', 'y', '\t', 's', 'p', 'e', 'e', 'c', 'h', '\t', 'J', 'u', 'g', 'a', 'r', '\n'});
  write_pack(dir.path() + "/enter.dat", {{"enter", ogg_tone({.seconds = 0.1})}});
  const struct {
    std::string args;
    int status;
    std::string pattern;  // found in the output
    std::size_t lines;    // of output, when it matters
  } cases[] = {
      {"", 2, "^usage: soundpack list \\[TABLE\\]\n(.*\n){4}\\(soundpack --help says", 6},
      {"check --tsv", 2, "^usage: ", 6},
      {"pack", 2, "^usage: ", 6},
      {"list --nonsense", 2, "^usage: ", 6},
      {"--help extra", 2, "^usage: ", 6},
      // Asked for, the help is the answer, on standard output.
      {"--help 2>/dev/null", 0, "^usage: soundpack list \\[TABLE\\]\n(.*\n)*  pack FOLDER ARCHIVE\n +pack the recordings FOLDER/\\*.ogg into ARCHIVE, then\n", 26},
      {"-h >/dev/null", 0, "^$", 0},
      {"pack " + dir.path() + "/nowhere " + dir.path() + "/x.dat", 1,
       "^soundpack: .*/nowhere: No such file or directory\n$", 1},
      {"check " + testing::fixture_path("tone.ogg"), 1,
       "^soundpack: .*tone.ogg: cannot open the sound archive", 1},
      {"check " + dir.path() + "/none.dat", 1, "^soundpack: .*none.dat: ", 1},
      {"list " + dir.path() + "/none.tsv", 1,
       "^soundpack: .*none.tsv: cannot read the wording table\n$", 1},
      {"list " + dir.path() + "/es.tsv", 0, "\nplay.ogg\tJugar\tmain menu item",
       recordings().size() + 1},
      {"list --names", 0, "^menumusic\nmove\n", needed_recordings().size()},
      {"check " + dir.path() + "/enter.dat " + dir.path() + "/es.tsv", 1,
       "/enter.dat: play.ogg: missing: \"Jugar\" \\(main menu item: play a game\\)\n",
       needed_recordings().size()},
  };
  for (const auto& c : cases) {
    const auto [status, out] = tool(c.args);
    EXPECT_EQ(status, c.status) << c.args << "\n" << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(c.pattern))) << c.args << "\n" << out;
    EXPECT_EQ(lines_of(out).size(), c.lines) << c.args << "\n" << out;
  }
}

}  // namespace
}  // namespace zindrel
