// The sound keeper on a scripted mixer: what a lost output costs the game,
// and what it gets back when the output returns.
#include "game/platform/sound_keeper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/error.h"

namespace zindrel {
namespace {

std::vector<std::uint8_t> bytes(const std::string& name) {
  return {name.begin(), name.end()};
}

// A mixer whose output is lost when told, and that opens again only when
// told; its sounds never end by themselves, as on an output that stopped
// without a word. It writes down what it was asked to do.
struct ScriptedMixer : Mixer {
  std::map<std::string, double> lengths = {
      {"menumusic", 2.0}, {"move", 0.1}, {"intro", 3.0}};
  bool is_lost = false, can_open = true;
  std::vector<std::string> calls;
  std::map<int, bool> sounding;

  void open() override {
    if (!can_open) throw Error("no server");
    calls.push_back("open");
    is_lost = false;
  }
  void close() override {
    calls.push_back("close");
    sounding.clear();
  }
  bool lost() override { return is_lost; }
  double start(int channel, std::span<const std::uint8_t> data,
               int repeats) override {
    const std::string name(data.begin(), data.end());
    if (!lengths.contains(name)) throw Error("cannot decode the sound");
    calls.push_back("start " + std::to_string(channel) + " " + name + " x" +
                    std::to_string(repeats + 1));
    sounding[channel] = true;
    return lengths[name];
  }
  void place(int channel, int volume, int left, int right) override {
    placed[channel] = {volume, left, right};
  }
  bool playing(int channel) override { return sounding[channel]; }
  void halt(int channel) override { sounding[channel] = false; }
  void load_music(std::span<const std::uint8_t> data) override {
    calls.push_back("load " + std::string(data.begin(), data.end()));
  }
  void play_music(double from, int volume) override {
    calls.push_back("music from " + std::to_string(from) + " at " +
                    std::to_string(volume));
  }
  void set_music_volume(int) override {}
  void halt_music() override { calls.push_back("halt music"); }

  std::map<int, std::vector<int>> placed;
};

class Keeper : public ::testing::Test {
 protected:
  void SetUp() override { keeper.open(); }
  // Moves the clock on and lets the keeper look, as a wait does.
  void pass(double seconds) {
    const double until = t + seconds;
    while (keeper.recover_due() <= until) {
      t = keeper.recover_due();
      keeper.recover();
    }
    t = until;
  }
  std::vector<std::string> calls_since(std::size_t from) const {
    return {mixer.calls.begin() + static_cast<long>(from), mixer.calls.end()};
  }

  double t = 100.0;
  ScriptedMixer mixer;
  std::vector<std::string> said;
  SoundKeeper keeper{mixer, [this] { return t; },
                     [this](const std::string& s) { said.push_back(s); }};
};

TEST_F(Keeper, ALostOutputIsToldOnceAndWhatRunsOnComesBackWhereItShouldBe) {
  keeper.play_sound(1, bytes("menumusic"), 20);  // 42 s of music
  keeper.set_volume(1, 64);
  keeper.set_panning(1, 255, 128);
  keeper.play_sound(3, bytes("intro"), 0);
  keeper.load_music(bytes("countdown"));
  keeper.play_music(12.0);
  pass(0.5);
  mixer.is_lost = true;
  mixer.can_open = false;
  pass(1.0);  // noticed within a second
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("sound output stopped"), std::string::npos);
  EXPECT_FALSE(keeper.playing(1));
  EXPECT_FALSE(keeper.playing(3));  // a wait for it ends at once

  pass(4.0);  // tried again every second, in vain, and silently
  mixer.can_open = true;
  const std::size_t before = mixer.calls.size();
  pass(1.0);
  EXPECT_EQ(said.size(), 1u);
  // 6 s after the music began: 3 of its 21 plays are over, and the
  // countdown is 6 s on from where it started.
  EXPECT_EQ(calls_since(before),
            (std::vector<std::string>{"open", "start 1 menumusic x18",
                                      "load countdown",
                                      "music from 18.000000 at 128"}));
  EXPECT_EQ(mixer.placed[1], (std::vector<int>{64, 255, 128}));
  EXPECT_TRUE(keeper.playing(1));
  EXPECT_FALSE(keeper.playing(3));  // the introduction is not said again
  EXPECT_EQ(keeper.volume(1), 64);
}

TEST_F(Keeper, AnOutputLostAgainBeforeItWasHeardIsTheSameOutage) {
  mixer.is_lost = true;
  pass(1.0);  // lost, then opened again at once
  mixer.is_lost = true;
  pass(1.0);  // lost again before a look found it playing
  EXPECT_EQ(said.size(), 1u);
  pass(1.0);  // opened, and found playing at the next look
  pass(1.0);
  mixer.is_lost = true;
  pass(1.0);
  EXPECT_EQ(said.size(), 2u);
}

TEST_F(Keeper, AWaitForASoundIsBoundedByItsLengthWhenTheOutputStopsSilently) {
  // The scripted mixer never ends a sound: the keeper does, by its length.
  const double margin = SoundKeeper::kMargin;
  struct Case {
    std::string sound;
    int repeats;
    double lasts;
  } cases[] = {{"move", 0, 0.1}, {"intro", 0, 3.0}, {"menumusic", 2, 6.0}};
  for (const Case& c : cases) {
    const double start = t;
    keeper.play_sound(4, bytes(c.sound), c.repeats);
    EXPECT_DOUBLE_EQ(keeper.ends(4), start + c.lasts + margin) << c.sound;
    t = start + c.lasts + margin - 0.01;
    EXPECT_TRUE(keeper.playing(4)) << c.sound;
    t = start + c.lasts + margin;
    EXPECT_FALSE(keeper.playing(4)) << c.sound;
  }
  keeper.halt(4);
  EXPECT_LT(keeper.ends(4), t);
  EXPECT_FALSE(keeper.playing(4));
}

TEST_F(Keeper, WhatTheGameStartsWhileTheOutputIsLostSoundsWhenItReturns) {
  mixer.is_lost = true;
  mixer.can_open = false;
  pass(1.0);
  const std::size_t before = mixer.calls.size();
  keeper.play_sound(1, bytes("menumusic"), 20);  // a menu entered
  keeper.play_sound(2, bytes("move"), 0);
  keeper.load_music(bytes("countdown"));
  keeper.play_music(0.0);  // a level begun
  EXPECT_FALSE(keeper.playing(2));
  EXPECT_TRUE(calls_since(before).empty());  // nothing reaches the mixer
  pass(2.0);
  mixer.can_open = true;
  pass(1.0);
  EXPECT_EQ(calls_since(before),
            (std::vector<std::string>{"open", "start 1 menumusic x21",
                                      "load countdown",
                                      "music from 3.000000 at 128"}));
  // Halted music stays halted through the next outage.
  const std::size_t halted = mixer.calls.size();
  keeper.halt_music();
  mixer.is_lost = true;
  pass(1.0);
  EXPECT_EQ(
      calls_since(halted),
      (std::vector<std::string>{"halt music", "close", "open",
                                "start 1 menumusic x21", "load countdown"}));
}

TEST_F(Keeper, ASoundThatCannotStartLeavesNothingToPutBack) {
  EXPECT_THROW(keeper.play_sound(3, bytes("noise"), 5), Error);
  EXPECT_FALSE(keeper.playing(3));
  EXPECT_THROW(keeper.play_music(0.0), Error);  // none loaded
  mixer.is_lost = true;
  const std::size_t before = mixer.calls.size();
  pass(1.0);
  EXPECT_EQ(calls_since(before), (std::vector<std::string>{"close", "open"}));
}

}  // namespace
}  // namespace zindrel
