// platform_web_test.cpp: the web platform on a fake Web Audio and a fake
// site (fake_audio.js), with node's clock: the mixer's bookkeeping, the
// page's keys and the waits' wake-ups.
#include "game/platform/web/platform_web.h"

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/error.h"
#include "game/core/facts.h"

namespace zindrel {
namespace {

// Puts the fixture `name` on the fake site at `url`.
void put_fixture(const std::string& url, const std::string& name) {
  const std::string path = std::string(ZINDREL_FIXTURES) + "/" + name;
  EM_ASM(
      {
        fakeFiles[UTF8ToString($0)] =
            new Uint8Array(require('fs').readFileSync(UTF8ToString($1)));
      },
      url.c_str(), path.c_str());
}

void put_bytes(const std::string& url, const std::vector<std::uint8_t>& data) {
  EM_ASM({ fakeFiles[UTF8ToString($0)] = HEAPU8.slice($1, $1 + $2); },
         url.c_str(), data.data(), data.size());
}

// A key pressed on the page `ms` from now, as the browser's event.
void key_later(const char* code, int ms, bool ctrl = false,
               bool repeat = false) {
  EM_ASM({
    var code = UTF8ToString($0);
        setTimeout(function() {
          Module['zindrelKey']({
            code: code,
            key: code,
            ctrlKey: $2 !== 0,
            altKey: false,
            metaKey: false,
            repeat: $3 !== 0,
            preventDefault: function() { fakeAudio.prevented.push(code); },
  });
}, $1);
},
      code, ms, ctrl, repeat);
}

bool audio_started() {
  return EM_ASM_INT({ return zindrel.ready ? 1 : 0; });
}

// Opens the platform's audio, with a click on the page if none came yet.
void open(WebPlatform& web) {
  if (!audio_started()) {
    EM_ASM({
      setTimeout(
          function() { Module['zindrelClick'](); }, 20);
    });
  }
  web.open_audio(kAudioFormat);
}

std::vector<int> keys_taken(WebPlatform& web) {
  std::vector<int> keys;
  for (const Event& e : web.take_events()) {
    if (e.type == kKeyDownEvent) keys.push_back(e.sym);
  }
  return keys;
}

// What the channel's source, if any, was given.
double channel_js(int channel, const char* what) {
  return EM_ASM_DOUBLE(
      {
        var source = zindrel.channels[$0].source;
        return source ? eval(UTF8ToString($1)) : -1;
      },
      channel, what);
}

class WebPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EM_ASM({
      fakeFiles = {};
      fakeAudio.sources = [];
      fakeAudio.prevented = [];
    });
    put_fixture("tone.dat", "tone.ogg");
    put_fixture("countdown.ogg", "countdown.ogg");
  }
  std::vector<std::uint8_t> tone() {
    return web_.read_file("tone.dat", 1 << 20);
  }

  WebPlatform web_{WebVoice{}};
};

TEST_F(WebPlatformTest, TheFirstKeyOnlyStartsTheSound) {
  if (audio_started()) GTEST_SKIP() << "an earlier test started the audio";
  EM_ASM({ fakeAudio.prevented = []; });
  key_later("KeyA", 20);
  web_.open_audio(kAudioFormat);
  EXPECT_TRUE(audio_started());
  EXPECT_GE(EM_ASM_INT({ return fakeAudio.resumes; }), 1);
  // Kept from the browser, but not the game's.
  EXPECT_EQ(EM_ASM_INT({ return fakeAudio.prevented.length; }), 1);
  EXPECT_TRUE(keys_taken(web_).empty());
}

TEST_F(WebPlatformTest, KeysComeInOrderOnceEachShortcutsStayTheBrowsers) {
  open(web_);
  key_later("KeyA", 10);
  key_later("KeyA", 20, false, true);  // held down: the browser repeats it
  key_later("KeyR", 30, true);         // Ctrl+R
  key_later("F5", 40);
  key_later("ArrowUp", 50);
  std::vector<int> keys;
  const double until = web_.now() + 3;
  while (keys.size() < 3 && web_.now() < until) {
    web_.wait(until, kNoChannel);
    for (int sym : keys_taken(web_)) keys.push_back(sym);
  }
  EXPECT_EQ(keys, (std::vector<int>{'a', 'r', 273}));
  const std::string prevented = reinterpret_cast<const char*>(
      EM_ASM_INT({ return stringToNewUTF8(fakeAudio.prevented.join(' ')); }));
  EXPECT_EQ(prevented, "KeyA KeyA ArrowUp");
}

TEST_F(WebPlatformTest, ASoundPlaysOnItsChannelForItsLength) {
  open(web_);
  const double started = web_.now();
  web_.play_sound(3, tone(), 0);
  EXPECT_TRUE(web_.playing(3));
  EXPECT_EQ(channel_js(3, "source.buffer.numberOfChannels"), 2);
  EXPECT_EQ(channel_js(3, "source.buffer.sampleRate"), 44100);
  EXPECT_NEAR(channel_js(3, "source.buffer.duration"), 0.3, 0.01);
  EXPECT_EQ(channel_js(3, "source.loop ? 1 : 0"), 0);
  EXPECT_EQ(
      channel_js(3, "source.outputs[0].to === zindrel.channels[3].splitter"),
      1);
  // A mono recording sounds the same on both sides, and is not silence.
  EXPECT_EQ(channel_js(3,
                       "source.buffer.data[0].every((v, i) => v === "
                       "source.buffer.data[1][i]) ? 1 : 0"),
            1);
  EXPECT_GT(channel_js(3, "Math.max(...source.buffer.data[0])"), 0.1);
  EXPECT_FALSE(web_.playing(2));

  web_.wait(kNever, 3);
  const double waited = web_.now() - started;
  EXPECT_FALSE(web_.playing(3));
  EXPECT_GE(waited, 0.25);
  EXPECT_LT(waited, 0.8);
}

TEST_F(WebPlatformTest, RepeatsPlayExactlyAndHaltStopsAtOnce) {
  open(web_);
  web_.play_sound(1, tone(), 20);
  EXPECT_EQ(channel_js(1, "source.loop ? 1 : 0"), 1);
  EXPECT_NEAR(channel_js(1, "source.stopped - source.started"), 21 * 0.3, 0.01);
  web_.halt(1);
  EXPECT_FALSE(web_.playing(1));
  EXPECT_EQ(EM_ASM_INT({ return fakeAudio.sources[0].ended ? 1 : 0; }), 0);
  EXPECT_NEAR(EM_ASM_DOUBLE({
                return fakeAudio.sources[0].stopped -
                       fakeAudio.sources[0].context.currentTime;
              }),
              0, 0.05);
}

TEST_F(WebPlatformTest, EachSideHasItsGainTimesTheVolume) {
  open(web_);
  web_.play_sound(4, tone(), 0);
  web_.set_panning(4, 128, 255);
  web_.set_volume(4, 64);
  const auto gain = [](const char* side) {
    return EM_ASM_DOUBLE(
        { return zindrel.channels[4][UTF8ToString($0)].gain.value; }, side);
  };
  EXPECT_NEAR(gain("left"), 0.5 * 128 / 255.0, 1e-6);
  EXPECT_NEAR(gain("right"), 0.5, 1e-6);
  EXPECT_EQ(web_.volume(4), 64);
  // As in the desktop's mixer, a channel keeps them for its next sound.
  web_.play_sound(4, tone(), 0);
  EXPECT_NEAR(gain("right"), 0.5, 1e-6);
  web_.set_panning(4, 255, 0);
  web_.set_volume(4, kFullVolume);
  EXPECT_NEAR(gain("left"), 1.0, 1e-6);
  EXPECT_NEAR(gain("right"), 0.0, 1e-6);
}

TEST_F(WebPlatformTest, ANewSoundCutsOffTheOldOne) {
  open(web_);
  web_.play_sound(3, tone(), 20);
  web_.play_sound(3, tone(), 0);
  EXPECT_EQ(EM_ASM_INT({ return fakeAudio.sources.length; }), 2);
  EXPECT_EQ(EM_ASM_INT({ return fakeAudio.sources[0].stopped != null; }), 1);
  // The old one's end, which comes later, does not end the new one.
  EXPECT_EQ(EM_ASM_INT({ return fakeAudio.sources[0].onended == null; }), 1);
  EXPECT_EQ(channel_js(3, "source === fakeAudio.sources[1] ? 1 : 0"), 1);
  web_.wait(kNever, 3);
  EXPECT_FALSE(web_.playing(3));
}

TEST_F(WebPlatformTest, DamagedRecordingsAreRefusedAndNothingPlays) {
  open(web_);
  std::vector<std::uint8_t> cut = tone();
  cut.resize(cut.size() / 2);
  const std::vector<std::uint8_t> junk(500, 0x55);
  const struct {
    std::vector<std::uint8_t> data;
    const char* says;
  } cases[] = {
      {cut, "the recording is incomplete: its Ogg stream is cut short"},
      {junk, "cannot decode the sound"},
  };
  for (const auto& c : cases) {
    try {
      web_.play_sound(2, c.data, 0);
      ADD_FAILURE() << "played: " << c.says;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(web_.playing(2));
  }
  EXPECT_EQ(EM_ASM_INT({ return fakeAudio.sources.length; }), 0);
}

TEST_F(WebPlatformTest, TheMusicStartsAtItsOffsetWithItsOwnVolume) {
  open(web_);
  web_.load_music(kCountdownFile);
  web_.set_music_volume(kFullVolume);
  web_.play_music(1.5);
  const auto music = [](const char* what) {
    return EM_ASM_DOUBLE(
        {
          var source = zindrel.music.source;
          return source ? eval(UTF8ToString($0)) : -1;
        },
        what);
  };
  EXPECT_EQ(music("source.offset"), 1.5);
  EXPECT_NEAR(music("source.buffer.duration"), 3.0, 0.01);
  EXPECT_EQ(music("source.buffer.sampleRate"), 22050);
  EXPECT_EQ(music("zindrel.music.gain.gain.value"), 1.0);
  web_.set_music_volume(32);
  EXPECT_EQ(music("zindrel.music.gain.gain.value"), 0.25);
  web_.halt_music();
  EXPECT_EQ(music("1"), -1);

  try {
    web_.load_music("missing.ogg");
    ADD_FAILURE() << "loaded a missing track";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "missing.ogg: cannot load the music: no such file");
  }
}

TEST_F(WebPlatformTest, FilesComeFromTheSiteOrSayWhyNot) {
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'p'};
  put_bytes("readme.txt", text);
  EXPECT_EQ(web_.read_file("./readme.txt", 100), text);
  EM_ASM({ fakeFiles['locked.dat'] = 403; });
  const struct {
    const char* path;
    std::uint64_t limit;
    const char* says;
  } cases[] = {
      {"missing.dat", 100, "no such file"},
      {"readme.txt", 3,
       "is larger than 3 bytes, more than the game ever needs"},
      {"locked.dat", 100,
       "cannot be fetched: the web server answered 403 Forbidden"},
  };
  for (const auto& c : cases) {
    try {
      web_.read_file(c.path, c.limit);
      ADD_FAILURE() << "read " << c.path;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.says);
    }
  }
}

TEST_F(WebPlatformTest, AVoiceTakesTheDefaultHelpButNeverTheDefaultSounds) {
  WebPlatform spanish(WebVoice{"voices/es/", ""});
  put_bytes("readme.txt", {'e', 'n'});
  put_bytes("sounds.dat", {'d'});
  EXPECT_EQ(spanish.read_file("readme.txt", 100),
            (std::vector<std::uint8_t>{'e', 'n'}));
  put_bytes("voices/es/readme.txt", {'e', 's'});
  EXPECT_EQ(spanish.read_file("readme.txt", 100),
            (std::vector<std::uint8_t>{'e', 's'}));
  EXPECT_THROW(spanish.read_file("sounds.dat", 100), Error);
}

TEST_F(WebPlatformTest, AWaitSleepsToItsDeadlineAndAKeyCutsItShort) {
  open(web_);
  double from = web_.now();
  web_.wait(from + 0.2, kNoChannel);
  EXPECT_GE(web_.now() - from, 0.2);
  EXPECT_LT(web_.now() - from, 0.6);

  key_later("Enter", 50);
  from = web_.now();
  web_.wait(from + 5, kNoChannel);
  EXPECT_LT(web_.now() - from, 1.0);
  EXPECT_EQ(keys_taken(web_), std::vector<int>{13});

  // The game's own event is pending: no sleep at all.
  web_.post_user_event();
  from = web_.now();
  web_.wait(from + 5, kNoChannel);
  EXPECT_LT(web_.now() - from, 0.05);
  web_.take_events();
}

TEST_F(WebPlatformTest, APauseIsNotCutShortByKeysButKeepsThem) {
  open(web_);
  key_later("Space", 50);
  const double from = web_.now();
  EXPECT_FALSE(web_.wait_for_quit(from + 0.3));
  EXPECT_GE(web_.now() - from, 0.3);
  EXPECT_EQ(keys_taken(web_), std::vector<int>{32});
}

TEST_F(WebPlatformTest, TheEndOfAWatchedSoundEndsAWaitForEver) {
  open(web_);
  put_fixture("short.dat", "tone-short.ogg");
  web_.play_sound(2, web_.read_file("short.dat", 1 << 20), 0);
  const double from = web_.now();
  web_.wait(kNever, 2);
  EXPECT_FALSE(web_.playing(2));
  EXPECT_LT(web_.now() - from, 0.5);
}

TEST_F(WebPlatformTest, SoundTheBrowserStopsIsPutBackWhenItResumes) {
  open(web_);
  web_.play_sound(1, tone(), 20);
  EXPECT_TRUE(web_.playing(1));
  EM_ASM({
    fakeAudio.running = false;  // the browser will not resume it yet
    zindrel.context.state = 'suspended';
  });
  web_.wait_for_quit(web_.now() + 1.5);
  EXPECT_FALSE(web_.playing(1));
  EXPECT_EQ(channel_js(1, "1"), -1);

  EM_ASM({ fakeAudio.running = true; });
  const double until = web_.now() + 4;
  while (!web_.playing(1) && web_.now() < until) {
    web_.wait_for_quit(std::min(until, web_.now() + 0.5));
  }
  // The looping sound sounds again, as far on as it should be by now.
  EXPECT_TRUE(web_.playing(1));
  EXPECT_EQ(channel_js(1, "source.loop ? 1 : 0"), 1);
  EXPECT_EQ(EM_ASM_INT({ return zindrel.context.state == 'running'; }), 1);
}

}  // namespace
}  // namespace zindrel
