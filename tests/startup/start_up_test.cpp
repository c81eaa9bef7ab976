// Start-up: the sound output first, then the captioned window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/core/error.h"
#include "game/startup/main.h"
#include "tests/support/fake_platform.h"

namespace zindrel {
namespace {

using testing::FakePlatform;

TEST(StartUp, OpensTheSoundOutputBeforeTheRestOfSdl) {
  FakePlatform os;
  State s(os);
  start_up(s);
  EXPECT_EQ(os.calls, (std::vector<std::string>{"open audio", "start video",
                                                "open window", "caption"}));
  ASSERT_TRUE(os.audio);
  EXPECT_EQ(os.audio->frequency, 44100);
  EXPECT_EQ(os.audio->format, AUDIO_S16SYS);
  EXPECT_EQ(os.audio->channels, 2);
  EXPECT_EQ(os.audio->buffer, 2048);
  EXPECT_EQ(os.width, 400);
  EXPECT_EQ(os.height, 300);
  EXPECT_EQ(os.caption, "Zindrel. By Corvath.");
}

TEST(StartUp, WithoutASoundDeviceNoWindowIsOpened) {
  FakePlatform os;
  os.audio_fails = true;
  State s(os);
  EXPECT_THROW(start_up(s), Error);
  EXPECT_EQ(os.calls, std::vector<std::string>{"open audio"});
}

TEST(StartUp, StateStartsEmpty) {
  FakePlatform os;
  State s(os);
  EXPECT_EQ(s.keypress, 0);
  EXPECT_EQ(s.mvol, 0.5);
  EXPECT_FALSE(s.gametype.has_value());
  EXPECT_FALSE(s.zf);
}

}  // namespace
}  // namespace zindrel
