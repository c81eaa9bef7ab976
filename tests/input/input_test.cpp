// The event pump and the key checks.
#include "game/input/input.h"

#include <gtest/gtest.h>

#include "game/core/error.h"
#include "tests/support/fake_platform.h"

namespace zindrel {
namespace {

using testing::FakePlatform;

struct Batch {
  const char* what;
  std::vector<Event> events;
  int before;  // keypress before the call
  int after;   // keypress after it
  int flushes;
};

TEST(Piggy, HandlesEachBatchAsTheGameExpects) {
  const Event a{kKeyDownEvent, 97}, b{kKeyDownEvent, 98};
  const Event up_a{3, 0}, mouse{4, 0};
  const Batch cases[] = {
      {"nothing pending: only its own event", {}, 55, 55, 1},
      {"the last of two keys counts", {a, b}, 0, 98, 3},
      {"a key-up does not clear the key", {a, up_a}, 0, 97, 3},
      {"other events only flush", {mouse}, 273, 273, 2},
      {"left shift alone is a key", {{kKeyDownEvent, kLeftShift}}, 0, 304, 2},
  };
  for (const Batch& c : cases) {
    FakePlatform os;
    State s(os);
    s.keypress = c.before;
    for (const Event& e : c.events) os.post(os.clock, e);
    piggy(s);
    EXPECT_EQ(s.keypress, c.after) << c.what;
    EXPECT_EQ(os.flushes, c.flushes) << c.what;
  }
}

TEST(Piggy, QuitShutsDownAndEndsWithZeroAfterRecordingEarlierKeys) {
  FakePlatform os;
  State s(os);
  os.press(os.clock, 97);
  os.quit(os.clock);
  os.press(os.clock, 98);
  try {
    piggy(s);
    FAIL() << "piggy returned after a quit request";
  } catch (const Exit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_TRUE(os.was_shut_down);
  EXPECT_EQ(s.keypress, 97);  // recorded, never tested; b never handled
  // The quit came second: only the key before it was flushed for.
  EXPECT_EQ(os.flushes, 1);
}

TEST(Piggy, AnErrorInTheBatchLosesOnlyTheRestOfIt) {
  FakePlatform os;
  State s(os);
  os.press(os.clock, 97);
  os.press(os.clock, 98);
  int calls = 0;
  os.on_flush = [&] {
    if (++calls == 2) throw std::runtime_error("stream closed");
  };
  EXPECT_NO_THROW(piggy(s));
  EXPECT_EQ(s.keypress, 97);  // b was taken from the queue but never stored
  os.on_flush = nullptr;
  piggy(s);
  EXPECT_EQ(s.keypress, 97);  // and is gone for good
}

TEST(Piggy, KeysPressedLaterArriveAtTheirTime) {
  FakePlatform os;
  State s(os);
  os.press(os.clock + 1.0, kReturn);
  piggy(s);
  EXPECT_EQ(s.keypress, 0);
  os.wait(kNever, kNoChannel);  // until the key is due
  piggy(s);
  EXPECT_EQ(s.keypress, kReturn);
}

TEST(KeyPressed, ConsumesOnlyOnAMatch) {
  FakePlatform os;
  State s(os);
  s.keypress = kReturn;
  EXPECT_EQ(key_pressed(s, kReturn), 1);
  EXPECT_EQ(s.keypress, 0);
  EXPECT_EQ(key_pressed(s, kReturn), 0);

  s.keypress = kUp;
  EXPECT_EQ(key_pressed(s, kReturn), 0);
  EXPECT_EQ(s.keypress, kUp);
  EXPECT_EQ(key_pressed(s, kUp), 1);

  s.keypress = 0;
  EXPECT_EQ(key_pressed(s, 0), 0);
  EXPECT_EQ(key_pressed(s, kEscape), 0);
}

}  // namespace
}  // namespace zindrel
