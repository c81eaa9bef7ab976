// The sound-pack tool's lists: the recordings for the people who record
// them, and the game's rules for scripts; and the wording table they read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/difficulty.h"
#include "game/core/facts.h"
#include "game/pack/recordings.h"
#include "tests/support/errors.h"
#include "tests/tools/lines.h"
#include "tools/commands.h"
#include "tools/wording.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;
using testing::Lines;
using testing::lines_of;

TEST(WordingTable, ReadsRowsPassesOverCommentsAndRefusesAnyOtherLine) {
  const Wording words = read_wording(
      "# a comment\n"
      "#: engine = flite\n"  // a setting for the voice
      "\n"
      "play\tspeech\tJugar\r\n"            // written on another system
      "win\tmix\tYou win!\textra\tmore\n"  // columns after the words
      "exit\tspeech\tSalir");              // no newline at the end
  EXPECT_EQ(
      words,
      (Wording{{"play", "Jugar"}, {"win", "You win!"}, {"exit", "Salir"}}));
  // The words as heard: a fourth column where the words are spelled for
  // the voice, the words themselves elsewhere.
  EXPECT_EQ(read_heard("d\tspeech\tdee\tD\nplay\tspeech\tPlay\n"),
            (Wording{{"d", "D"}, {"play", "Play"}}));

  const std::string row =
      "a row is a recording's name, its kind (speech or mix) and its words, "
      "separated by one tab each";
  const struct {
    const char* table;
    std::string error;
  } refused[] = {
      {"# words\nexit  speech  Salir\n",
       "line 2: its columns are not separated by tabs (spaces, perhaps): " +
           row},
      {"play\tspeech\tJugar\nexit\tSalir\n", "line 2: " + row},
      {"\tspeech\tno name\n", "line 1: " + row},
      {"voice\tflite\trms\n",
       "line 1: the kind of voice is \"flite\", where a row's second column "
       "is speech or mix"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(zindrel::testing::error_of([&] { read_wording(r.table); }),
              r.error)
        << r.table;
  }
}

// A tab-separated row, empty fields included.
Lines fields_of(const std::string& line) {
  Lines fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(SoundpackList,
     NamesEveryRecordingOnceWithWhatAPlayerHearsAndASentenceOfPurpose) {
  std::ostringstream out;
  list(shipped_wording(), out);
  const Lines lines = lines_of(out.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("# file\tit says\t"));
  ASSERT_EQ(lines.size(), recordings().size() + 1);
  std::map<std::string, Lines> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Lines fields = fields_of(lines[i]);
    ASSERT_EQ(fields.size(), 4u) << lines[i];
    EXPECT_TRUE(rows.emplace(fields[0], fields).second) << lines[i];
    const Recording& r = recordings()[i - 1];
    EXPECT_EQ(fields[0], r.name + ".ogg");
    // The shipped table words, or lets the game word, every recording.
    EXPECT_NE(fields[1], "(not in the wording table)") << lines[i];
    const std::string& purpose = fields[2];
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(purpose[0])) &&
                purpose.ends_with('.'))
        << "not a sentence: " << lines[i];
    EXPECT_EQ(purpose.starts_with("Optional. "), r.optional) << lines[i];
  }
  const struct {
    const char* file;
    const char* says;
    const char* spelled;  // for the voice, where it differs
  } cases[] = {
      {"play.ogg", "Play", ""},
      {"d.ogg", "D", "dee"},
      {"w.ogg", "W", "double you"},
      {"lshift.ogg", "left shift", ""},
      {"45.ogg", "forty five", ""},  // not in the table: 40 and 5 say it
      {"100.ogg", "one hundred", ""},
      {"menumusic.ogg", "(music, no words)", ""},
      {"enter.ogg", "(a sound, no words)", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(rows.contains(c.file)) << c.file;
    EXPECT_EQ(rows[c.file][1], c.says) << c.file;
    EXPECT_EQ(rows[c.file][3], c.spelled) << c.file;
  }
  EXPECT_THAT(rows["menuintro.ogg"][1], HasSubstr("the D key"));
}

TEST(SoundpackList, TellsScriptsTheGamesRulesRowByRow) {
  std::ostringstream out;
  list_rules(out);
  std::map<std::string, std::vector<Lines>> rows;
  for (const std::string& line : lines_of(out.str())) {
    if (line.starts_with("#")) continue;
    const Lines fields = fields_of(line);
    rows[fields[0]].push_back(fields);
  }
  const auto has = [&rows](const Lines& row) {
    const std::vector<Lines>& all = rows[row[0]];
    return std::find(all.begin(), all.end(), row) != all.end();
  };
  const Lines expected[] = {
      {"recording", "enter", "prompt", "needed", "", "0.15", ""},
      {"recording", "menumusic", "music", "needed", "20", "40", "2"},
      {"recording", "win", "mixed", "needed", "", "", ""},
      {"recording", "45", "speech", "optional", "", "", ""},
      {"number", "7", "7", ""},
      {"number", "45", "40 5", "45"},
      {"number", "100", "1 hundred", "100"},
      {"announcement",
       "thisislevel {level} youhave {seconds} seconds therewillbe {items} "
       "items inthissequence"},
      {"level", "easy", "1", "100", "2"},
      {"level", "easy", "2", "95", "4"},
      {"level", "hard", "20", "3", "40"},
      {"fact", "caption", kCaption},
      {"fact", "countdown", kCountdownFile},
      {"fact", "rate", std::to_string(kAudioFormat.frequency)},
      {"fact", "buffer", std::to_string(kAudioFormat.buffer)},
  };
  for (const Lines& row : expected)
    EXPECT_TRUE(has(row)) << row[0] << " " << row[1];
  EXPECT_EQ(rows["recording"].size(), recordings().size());
  EXPECT_EQ(rows["level"].size(), std::size(kDifficulties) * kLevels);
  ASSERT_EQ(rows["key"].size(), 47u);
  for (const Lines& key : rows["key"]) {
    EXPECT_NE(find_recording(key[1]), nullptr)
        << "key " << key[1] << " has no recording";
  }
}

}  // namespace
}  // namespace zindrel
