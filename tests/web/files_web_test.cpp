// files_web_test.cpp: the voice a page plays, and where its files are.
#include "game/platform/web/files_web.h"

#include <gtest/gtest.h>

namespace zindrel {
namespace {

constexpr std::string_view kInstalled[] = {"es", "phonetic"};

TEST(WebFiles, AVoiceIsPlayedOnlyWhenInstalled) {
  EXPECT_EQ(choose_voice("", kInstalled).folder, "");
  EXPECT_EQ(choose_voice("", kInstalled).complaint, "");
  EXPECT_EQ(choose_voice("es", kInstalled).folder, "voices/es/");
  EXPECT_EQ(choose_voice("es", kInstalled).complaint, "");
  // A name that only looks like one, or reaches out of voices/, is not one.
  for (const char* asked : {"klingon", "ES", "../es", "es/", "voices/es"}) {
    const WebVoice voice = choose_voice(asked, kInstalled);
    EXPECT_EQ(voice.folder, "") << asked;
    EXPECT_EQ(voice.complaint,
              std::string("There is no voice called ") + asked +
                  " here; the voices are es, phonetic. Playing the default "
                  "voice.");
  }
}

TEST(WebFiles, AVoiceTakesWhatItLacksFromTheDefault) {
  const WebVoice spanish = choose_voice("es", kInstalled);
  const struct {
    const WebVoice& voice;
    const char* path;
    std::vector<std::string> urls;
  } cases[] = {
      {{}, "sounds.dat", {"sounds.dat"}},
      {{}, "./readme.txt", {"readme.txt"}},
      {spanish, "sounds.dat", {"voices/es/sounds.dat"}},
      {spanish, "countdown.ogg", {"voices/es/countdown.ogg", "countdown.ogg"}},
      {spanish, "./readme.txt", {"voices/es/readme.txt", "readme.txt"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_urls(c.voice, c.path), c.urls) << c.path;
  }
}

}  // namespace
}  // namespace zindrel
