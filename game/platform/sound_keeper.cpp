// sound_keeper.cpp: what should be sounding, and putting it back.
#include "game/platform/sound_keeper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/core/error.h"

namespace zindrel {

SoundKeeper::SoundKeeper(Mixer& mixer, std::function<double()> clock,
                         std::function<void(const std::string&)> say)
    : mixer_(mixer), clock_(std::move(clock)), say_(std::move(say)) {}

void SoundKeeper::open() {
  mixer_.open();
  state_ = State::kPlaying;
  checked_ = clock_();
}

void SoundKeeper::close() {
  if (state_ == State::kPlaying) mixer_.close();
  state_ = State::kClosed;
  for (Kept& kept : channel_) kept = Kept{};
  music_.clear();
  music_loaded_ = music_on_ = false;
}

void SoundKeeper::play_sound(int channel, std::span<const std::uint8_t> data,
                             int repeats) {
  Kept& kept = channel_[channel];
  kept.halted = true;
  kept.seconds = 0;  // not known until the mixer has decoded it
  if (state_ == State::kPlaying) {
    kept.seconds = mixer_.start(channel, data, repeats);
    mixer_.place(channel, kept.volume, kept.left, kept.right);
  }
  kept.data.assign(data.begin(), data.end());
  kept.repeats = repeats;
  kept.started = clock_();  // once decoded: the sound begins now
  kept.halted = false;
}

void SoundKeeper::set_panning(int channel, int left, int right) {
  Kept& kept = channel_[channel];
  kept.left = left;
  kept.right = right;
  if (state_ == State::kPlaying) {
    mixer_.place(channel, kept.volume, kept.left, kept.right);
  }
}

void SoundKeeper::set_volume(int channel, int volume) {
  if (volume < 0) return;  // as the mixer takes it: a question, not a change
  Kept& kept = channel_[channel];
  kept.volume = std::min(volume, kFullVolume);
  if (state_ == State::kPlaying) {
    mixer_.place(channel, kept.volume, kept.left, kept.right);
  }
}

int SoundKeeper::volume(int channel) const { return channel_[channel].volume; }

bool SoundKeeper::playing(int channel) {
  if (state_ != State::kPlaying || channel_[channel].halted) return false;
  return clock_() < ends(channel) && mixer_.playing(channel);
}

void SoundKeeper::halt(int channel) {
  channel_[channel].halted = true;
  if (state_ == State::kPlaying) mixer_.halt(channel);
}

double SoundKeeper::ends(int channel) const {
  const Kept& kept = channel_[channel];
  if (kept.halted) return -kNever;
  return kept.started + kept.seconds * (kept.repeats + 1) + kMargin;
}

void SoundKeeper::load_music(std::vector<std::uint8_t> data) {
  // Checked on a live output before the track it replaces goes; on a lost
  // one it is taken as it is. Moving a vector keeps its bytes in place.
  if (state_ == State::kPlaying) mixer_.load_music(data);
  music_ = std::move(data);
  music_loaded_ = true;
  music_on_ = false;
}

void SoundKeeper::set_music_volume(int volume) {
  if (volume < 0) return;
  music_volume_ = std::min(volume, kFullVolume);
  if (state_ == State::kPlaying) mixer_.set_music_volume(music_volume_);
}

void SoundKeeper::play_music(double start_seconds) {
  if (!music_loaded_) throw Error("no music is loaded");
  if (state_ == State::kPlaying)
    mixer_.play_music(start_seconds, music_volume_);
  music_on_ = true;
  music_from_ = start_seconds;
  music_started_ = clock_();
}

void SoundKeeper::halt_music() {
  music_on_ = false;
  if (state_ == State::kPlaying) mixer_.halt_music();
}

double SoundKeeper::recover_due() const {
  return state_ == State::kClosed ? kNever : checked_ + kRecoverEvery;
}

void SoundKeeper::recover() {
  const double now = clock_();
  checked_ = now;
  if (state_ == State::kPlaying) {
    if (!mixer_.lost()) {
      said_ = false;  // heard playing: a later loss is a new outage
      return;
    }
    // An output that is lost again before it was heard playing, as a
    // suspended device is, is the same outage: told once.
    if (!said_) {
      say_(
          "the sound output stopped (its sound server went away, or the "
          "device was suspended or removed); the game goes on silent and "
          "opens it again as soon as it can");
    }
    said_ = true;
    mixer_.close();
    state_ = State::kLost;
    retry_at_ = now;  // a server that restarts may be back already
  }
  if (state_ != State::kLost || now < retry_at_) return;
  try {
    mixer_.open();
  } catch (const Error&) {
    retry_at_ = now + kRecoverEvery;
    return;
  }
  state_ = State::kPlaying;
  restore(now);
}

void SoundKeeper::restore(double now) {
  // What was cut short is not said again; what runs on is picked up where
  // it should be by now: the music at its place, a looping sound at the
  // start of the play under way, for the plays that are left.
  for (int channel = 0; channel < kMixerChannels; ++channel) {
    Kept& kept = channel_[channel];
    if (kept.halted || kept.repeats == 0) continue;
    int repeats = kept.repeats;
    if (kept.seconds > 0) {
      const double left =
          kept.started + kept.seconds * (kept.repeats + 1) - now;
      if (left <= 0) {
        kept.halted = true;
        continue;
      }
      repeats = static_cast<int>(std::ceil(left / kept.seconds)) - 1;
    }
    try {
      kept.seconds = mixer_.start(channel, kept.data, repeats);
      mixer_.place(channel, kept.volume, kept.left, kept.right);
      kept.repeats = repeats;
      kept.started = now;
    } catch (const Error&) {
      kept.halted = true;  // it was never heard; nothing to put back
    }
  }
  for (int channel = 0; channel < kMixerChannels; ++channel) {
    Kept& kept = channel_[channel];
    if (!kept.halted && kept.repeats == 0) kept.halted = true;
  }
  if (!music_loaded_) return;
  try {
    mixer_.load_music(music_);
    mixer_.set_music_volume(music_volume_);
    if (music_on_) {
      mixer_.play_music(music_from_ + (now - music_started_), music_volume_);
    }
  } catch (const Error&) {
    music_on_ = false;  // past its end, or refused: silence, as before
  }
}

}  // namespace zindrel
