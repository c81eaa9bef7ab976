// From a sound's name to its archive entry.
#include "game/pack/sound_name.h"

#include <gtest/gtest.h>

namespace zindrel {
namespace {

TEST(EntryName, FollowsTheArchiveNameRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"sounds/intro.ogg", "intro.dat"},
      {"intro.ogg", "intro.dat"},
      {"intro", "intro.dat"},
      {"thanks.ogg", "thanks.dat"},
      {"levelup", "levelup.dat"},
      {"7", "7.dat"},
      // ".ogg" elsewhere than at the end: nothing added, the last three
      // characters still replaced.
      {"a.ogg.b", "a.ogdat"},
      {"x.oggy", "x.odat"},
      // The folder is cut as seven leading characters wherever it appears.
      {"my/sounds/x.ogg", "ds/x.dat"},
  };
  for (const auto& [sound, entry] : cases) {
    EXPECT_EQ(entry_name(sound), entry) << sound;
  }
}

TEST(BaseName, UndoesTheRuleForTheArchivesOwnEntries) {
  for (const char* base : {"intro", "7", "backtothemainmenu"}) {
    EXPECT_EQ(base_name(entry_name(base)), base);
  }
  // Names that are no recording's entry give nothing to look up.
  const std::pair<const char*, const char*> cases[] = {{"readme.txt", ""},
                                                       {".dat", ""},
                                                       {"intro.dat.bak", ""},
                                                       {"x.ogg.dat", "x.ogg"},
                                                       {"../x.dat", "../x"}};
  for (const auto& [entry, base] : cases) {
    EXPECT_EQ(base_name(entry), base) << entry;
  }
}

}  // namespace
}  // namespace zindrel
