// Reading the sound archive: the bound on entry sizes and the entry list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/sound/archive.h"
#include "game/sound/inflate.h"
#include "game/sound/play.h"
#include "game/sound/recordings.h"
#include "game/startup/error.h"
#include "tests/support/errors.h"
#include "tests/support/packs.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

using ::testing::HasSubstr;

TEST(Archive, ReadsEveryNeededRecordingOfAPack) {
  const testing::TempDir dir;
  const std::string path = dir.path() + "/sounds.dat";
  testing::write_fake_pack(path);
  auto archive = Archive::open(path);
  EXPECT_EQ(archive->names().size(), needed_recordings().size());
  std::vector<std::uint8_t> bytes = load_sound(*archive, "sounds/7.ogg");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "FAKE 7 0.5");
}

TEST(Archive, OpensFromMemoryAsFromAFile) {
  const testing::TempDir dir;
  const std::string path = dir.path() + "/sounds.dat";
  testing::write_fake_pack(path);
  std::vector<std::uint8_t> bytes = testing::read_file(path);
  auto archive = Archive::open_bytes(bytes, "in memory");
  EXPECT_EQ(archive->names().size(), needed_recordings().size());
  std::vector<std::uint8_t> sound = load_sound(*archive, "enter");
  EXPECT_EQ(std::string(sound.begin(), sound.end()), "FAKE enter 0.5");

  bytes.resize(bytes.size() - 10);  // the end of the central directory is cut
  EXPECT_THAT(
      testing::error_of([&] { Archive::open_bytes(bytes, "in memory"); }),
              HasSubstr("in memory: cannot open"));
}

TEST(Archive, RefusesAnEntryThatInflatesPastTheBound) {
  // 65 MiB of silence packs into a few dozen kilobytes.
  std::vector<std::uint8_t> huge(kMaxEntryBytes + (1u << 20), 0);
  const testing::TempDir dir;
  const std::string path = dir.path() + "/sounds.dat";
  testing::write_raw_zip(path, {{"bomb.dat", deflate_zlib(huge)}});
  auto archive = Archive::open(path);
  EXPECT_THAT(testing::error_of([&] { load_sound(*archive, "bomb"); }),
              HasSubstr("bomb.dat: inflates past"));
}

TEST(Recordings, AreListedOnce) {
  std::set<std::string_view> names(needed_recordings().begin(),
                                   needed_recordings().end());
  EXPECT_EQ(names.size(), needed_recordings().size());
}

}  // namespace
}  // namespace zindrel
