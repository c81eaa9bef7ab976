// The game's one definition of a playable pack, at both depths: what a
// start reads finds every fault but those that only a decode to the end
// meets.
#include <gtest/gtest.h>

#include <map>

#include "game/core/error.h"
#include "game/pack/archive.h"
#include "game/pack/load_sound.h"
#include "game/pack/pack_faults.h"
#include "game/pack/recordings.h"
#include "tests/tools/tone.h"
#include "tools/pack.h"

namespace zindrel {
namespace {

using testing::ogg_tone;

TEST(PackFaults, AStartFindsWhatADecodeFindsButADamageMidway) {
  const std::vector<std::uint8_t> mono = ogg_tone({.seconds = 0.1});
  const std::vector<std::uint8_t> stereo =
      ogg_tone({.channels = 2, .seconds = 0.1});
  // A second stream after the first, under the same serial number: whole
  // pages, headers that open, and a hole the decoder meets only at the join.
  std::vector<std::uint8_t> chained = mono;
  chained.insert(chained.end(), stereo.begin(), stereo.end());
  static constexpr char riff[] = "RIFF\x24\0\0\0WAVEfmt ";
  Entries sounds;
  for (std::string_view name : needed_recordings())
    sounds[std::string(name)] = mono;
  sounds.erase("play");
  sounds["c"] = {riff, riff + sizeof riff - 1};
  sounds["d"] = {};
  sounds["e"] = {mono.begin(),
                 mono.begin() + static_cast<long>(mono.size() / 2)};
  sounds["f"] = std::vector<std::uint8_t>(kMaxEntryBytes + 1, 0);
  sounds["g"] = chained;
  const auto archive = Archive::open_bytes(pack_bytes(sounds), "sounds.dat");

  std::map<std::string, std::string> start;
  for (const PackFault& f : pack_faults(*archive, Depth::start))
    start[f.file] = f.why;
  std::map<std::string, std::string> full;
  for (const PackFault& f : pack_faults(*archive, Depth::full))
    full[f.file] = f.why;

  const std::map<std::string, std::string> both = {
      {"play.ogg", "missing"},
      {"c.ogg",
       "a WAV file, not Ogg Vorbis: convert it, for example with sox -t wav "
       "c.ogg -r 44100 -C 4 new.ogg, then put new.ogg in its place"},
      {"d.ogg", "an empty file (0 bytes), not a recording: record d.ogg again"},
      {"e.ogg", "incomplete: its Ogg stream is cut short after " +
                    std::to_string(mono.size() / 2) +
                    " bytes: export or copy the recording again"},
      {"f.ogg",
       "unpacks to more than the 8 MiB a recording may be: shorten it, or "
       "encode it at a lower quality (oggenc -q 4; 8 MiB holds four minutes "
       "at 256 kbit/s)"},
  };
  EXPECT_EQ(start, both);
  std::map<std::string, std::string> decoded = both;
  decoded["g.ogg"] =
      "cannot decode the sound: damaged stream (data missing): export it "
      "again as Ogg Vorbis";
  EXPECT_EQ(full, decoded);
  EXPECT_EQ(read_playable(*archive, "g", Depth::start), chained);
}

TEST(PackFaults, NamesTheKindOfSoundFileThatIsNoOggVorbis) {
  // An Ogg page header (27 bytes, one segment) before the codec's packet.
  auto ogg = [](std::string packet) {
    std::string page = "OggS";
    page.append(22, '\0');
    page += '\1';
    page += static_cast<char>(packet.size());
    return page + packet;
  };
  const struct {
    std::string bytes;
    std::string said;
  } cases[] = {
      {std::string("RIFF\0\0\0\0WAVEfmt ", 16),
       "a WAV file, not Ogg Vorbis: "
       "convert it, for example with "
       "sox -t wav x.ogg -r 44100"},
      {"fLaC\0\0\0\x22",
       "a FLAC file, not Ogg Vorbis: convert it, for "
       "example with sox -t flac x.ogg"},
      {"ID3\4\0", "an MP3 file, not Ogg Vorbis: "},
      {"\xFF\xFB\x90\x64", "an MP3 file, not Ogg Vorbis: "},
      {std::string("FORM\0\0\0\0AIFF", 12), "an AIFF file, not Ogg Vorbis: "},
      {ogg("OpusHead\1\2"),
       "an Ogg Opus file, not Ogg Vorbis: convert it, "
       "for example with sox x.ogg -r 44100"},
      {"not a sound at all",
       "cannot decode the sound: not an Ogg Vorbis file: "
       "record or export it again as Ogg Vorbis"},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    for (Depth depth : {Depth::start, Depth::full}) {
      std::string why;
      try {
        check_playable(bytes, depth, "x.ogg");
      } catch (const Error& e) {
        why = e.what();
      }
      EXPECT_TRUE(why.starts_with(c.said)) << why;
    }
  }
}

}  // namespace
}  // namespace zindrel
