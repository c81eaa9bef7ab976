// Reading the sound archive: the bound on entry sizes, damaged directories
// and the entry list.
#include "game/pack/archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/error.h"
#include "game/pack/inflate.h"
#include "game/pack/load_sound.h"
#include "game/pack/recordings.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tools/pack.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

TEST(Archive, ReadsEveryNeededRecordingOfAPackAndRefusesACutOne) {
  std::vector<std::uint8_t> bytes = testing::fake_pack();
  auto archive = Archive::open_bytes(bytes, "sounds.dat");
  EXPECT_EQ(archive->names().size(), needed_recordings().size());
  std::vector<std::uint8_t> sound = load_sound(*archive, "sounds/7.ogg");
  EXPECT_EQ(std::string(sound.begin(), sound.end()), "FAKE 7 0.5");

  bytes.resize(bytes.size() - 10);  // the end of the central directory is cut
  EXPECT_THAT(
      testing::error_of([&] { Archive::open_bytes(bytes, "sounds.dat"); }),
      HasSubstr("sounds.dat: cannot open the sound archive"));
}

TEST(Archive, AnEntryInflatesUpToTheBoundAndNoFurther) {
  // Zeros pack into a few kilobytes however many there are.
  for (const std::uint64_t size : {kMaxEntryBytes, kMaxEntryBytes + 1}) {
    const std::vector<std::uint8_t> zeros(size, 0);
    auto archive = Archive::open_bytes(
        store_zip({{"bomb.dat", deflate_zlib(zeros)}}), "sounds.dat");
    const std::string what = testing::error_of(
        [&] { EXPECT_EQ(load_sound(*archive, "bomb"), zeros); });
    if (size <= kMaxEntryBytes) {
      EXPECT_EQ(what, "(no error was thrown)");
    } else {
      EXPECT_EQ(what,
                "sounds.dat: entry bomb.dat: inflates past any sane size");
    }
  }
}

TEST(Archive, AnEntryMarkedZip64WithoutItsFieldIsCalledSo) {
  std::vector<std::uint8_t> bytes = store_zip(
      {{"intro.dat", deflate_zlib(std::vector<std::uint8_t>{1, 2, 3})}});
  // The uncompressed size in the central directory's entry header.
  const std::vector<std::uint8_t> central = {'P', 'K', 1, 2};
  auto at =
      std::search(bytes.begin(), bytes.end(), central.begin(), central.end());
  ASSERT_NE(at, bytes.end());
  std::fill(at + 24, at + 28, 0xff);
  EXPECT_THAT(
      testing::error_of([&] { Archive::open_bytes(bytes, "sounds.dat"); }),
      HasSubstr("sounds.dat: cannot open the sound archive: an entry "
                "gives its size or place as 0xFFFFFFFF but has no "
                "zip64 field"));
}

TEST(Inflate, HoldsToALimitBelowItsFirstBuffer) {
  const std::vector<std::uint8_t> plain(100, 'a');
  const std::vector<std::uint8_t> packed = deflate_zlib(plain);
  EXPECT_EQ(inflate_zlib(packed, 100, "x: "), plain);
  EXPECT_EQ(testing::error_of([&] { inflate_zlib(packed, 99, "x: "); }),
            "x: inflates past any sane size");
}

TEST(Recordings, AreListedOnce) {
  std::set<std::string_view> names(needed_recordings().begin(),
                                   needed_recordings().end());
  EXPECT_EQ(names.size(), needed_recordings().size());
}

}  // namespace
}  // namespace zindrel
