// The table of recordings against the rules it speaks of.
#include "game/pack/recordings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/pack/answer_keys.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

TEST(Recordings, NameEveryAnswerKeyThatAPackMustHold) {
  ASSERT_EQ(answer_keys().size(), 47u);
  for (const AnswerKey& key : answer_keys()) {
    const Recording* r = find_recording(key.name);
    ASSERT_NE(r, nullptr) << key.name;
    EXPECT_FALSE(r->optional) << key.name;
    EXPECT_THAT(r->purpose, HasSubstr("the " + key.said + " key")) << key.name;
  }
}

TEST(Recordings, TellPackMakersTheFiguresTheGameHoldsThemTo) {
  std::map<std::string, Length> limited;
  for (const Recording& r : recordings()) {
    if (r.length.min_seconds > 0 || std::isfinite(r.length.max_seconds)) {
      limited[r.name] = r.length;
    }
  }
  // The 37 keys other than the digits, whose names are said in sequences.
  ASSERT_EQ(limited.size(), 2u + 37u);
  EXPECT_EQ(limited["enter"].max_seconds, 0.150);
  EXPECT_EQ(limited["menumusic"].min_seconds, 20);
  EXPECT_EQ(limited["menumusic"].max_seconds, 40);
  EXPECT_EQ(limited["lshift"].max_seconds, 3);
  EXPECT_FALSE(limited.contains("7"));  // a number word as much as a key
  const std::pair<const char*, const char*> said[] = {
      {"enter", "shorter than 150 ms"}, {"menumusic", "20 to 40 seconds"},
      {"b", "it must last under 3 s"},  {"easy", "100 seconds"},
      {"normal", "80 seconds"},         {"hard", "60 seconds"},
      {"random", "all 47 keys"},        {"win", "won at level 20"}};
  for (const auto& [name, words] : said) {
    ASSERT_NE(find_recording(name), nullptr) << name;
    EXPECT_THAT(find_recording(name)->purpose, HasSubstr(words)) << name;
  }
  EXPECT_EQ(kind_name(find_recording("enter")->kind), "prompt");
}

}  // namespace
}  // namespace zindrel
