// play.cpp: every sound of the game but the countdown goes through here.
#include "game/sound/play.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/error.h"
#include "game/input/input.h"
#include "game/pack/load_sound.h"
#include "game/pack/sound_name.h"

namespace zindrel {
namespace {

int gain(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  return static_cast<int>(std::lround(fraction * kFullGain));
}

}  // namespace

void play(State& s, std::string_view osound, int channel, Repeat repeat,
          Wait wait, double pan) {
  if (channel < 0 || channel >= kMixerChannels) {
    throw Error("cannot play " + std::string(osound) + ": channel " +
                std::to_string(channel) + " is not one of the mixer's 0-" +
                std::to_string(kMixerChannels - 1));
  }
  if (!s.zf) {
    throw Error("cannot play " + std::string(osound) +
                ": the sound archive is not open");
  }
  std::vector<std::uint8_t> sound = load_sound(*s.zf, osound);
  try {
    s.os.play_sound(channel, sound,
                    repeat == Repeat::looped ? kLoopRepeats : 0);
  } catch (const Error& e) {
    throw Error(s.zf->path() + ": entry " + entry_name(osound) + ": " +
                e.what());
  }
  const double left = pan >= 0.0 ? 1.0 - pan : 1.0;
  const double right = pan >= 0.0 ? 1.0 : 1.0 + pan;
  s.os.set_panning(channel, gain(left), gain(right));
  s.os.set_volume(channel, kFullVolume);

  if (wait == Wait::until_silent) {
    while (s.os.playing(channel)) {
      piggy(s);
      s.os.wait(kNever, channel);
    }
  }
}

}  // namespace zindrel
