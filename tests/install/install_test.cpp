// The installed game: cmake --install into a prefix, in both layouts, then
// the launcher from anywhere and the files that desktops and man read.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/install/installed.h"
#include "tests/support/packs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;
using testing::kHeadless;
using testing::shell;
using testing::TempDir;

// Every file and link below `top`, relative to it.
std::set<std::string> tree(const fs::path& top) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (!entry.is_directory() || entry.is_symlink()) {
      files.insert(fs::relative(entry.path(), top).string());
    }
  }
  return files;
}

// What either layout installs besides the launchers and the data.
std::vector<std::string> desktop_files() {
  std::vector<std::string> files = {
      "libexec/zindrel/run",
      "share/applications/zindrel.desktop",
      "share/metainfo/org.zindrel.zindrel.metainfo.xml",
      "share/man/man6/zindrel.6",
      "share/man/man6/zindrel-soundpack.6",
      "share/doc/zindrel/voice-packs.md",
      "share/icons/hicolor/scalable/apps/zindrel.svg"};
  for (const char* size : {"48", "64", "128", "256"}) {
    files.push_back(std::string("share/icons/hicolor/") + size + "x" + size +
                    "/apps/zindrel.png");
  }
  return files;
}

// The tree holds `bin`'s launchers, `data`'s files and the desktop's files,
// and nothing outside those folders.
void expect_tree(const fs::path& prefix, const std::string& bin,
                 const std::string& data) {
  std::vector<std::string> wanted = desktop_files();
  for (const char* name : {"zindrel", "zindrel-soundpack"})
    wanted.push_back(bin + "/" + name);
  for (const char* name : {"sounds.dat", "countdown.ogg", "readme.txt"}) {
    wanted.push_back(data + "/" + name);
  }
  const std::set<std::string> files = tree(prefix);
  for (const std::string& file : wanted)
    EXPECT_TRUE(files.contains(file)) << file;
  for (const std::string& file : files) {
    bool known = file.starts_with(data + "/");
    for (const std::string& other : wanted) known = known || file == other;
    EXPECT_TRUE(known) << "installed where nothing should be: " << file;
  }
}

// zindrel(6) names the data folder that this install put the game in, not
// the other layout's.
void expect_man_page_names(const fs::path& prefix, const std::string& data,
                           const std::string& other) {
  const std::vector<std::uint8_t> bytes =
      testing::read_file((prefix / "share/man/man6/zindrel.6").string());
  const std::string page(bytes.begin(), bytes.end());
  EXPECT_NE(page.find("\n.I " + (prefix / data).string() + "/\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find(other + "/"), std::string::npos) << page;
  EXPECT_EQ(page.find('@'), std::string::npos) << "a folder left unnamed";
}

// The launcher, started from an unrelated folder as `how` and through a
// symlink, plays until SIGTERM and then ends with 0.
void expect_it_plays(const fs::path& launcher) {
  const TempDir scratch;
  const fs::path elsewhere = scratch.path();
  fs::create_symlink(launcher, elsewhere / "linked");
  for (const fs::path& start : {launcher, elsewhere / "linked"}) {
    testing::Outcome out = testing::run_process(
        start.string(), elsewhere.string(), kHeadless, 1.0, 20);
    EXPECT_FALSE(out.timed_out) << start;
    EXPECT_EQ(out.signal, 0) << start;
    EXPECT_EQ(out.status, 0) << start << ": " << out.err;
  }
}

TEST(Install, TheDefaultLayoutPlaysFromAMovedPrefixAnyFolderAndASymlink) {
  const TempDir scratch;
  const fs::path top = scratch.path();
  testing::install(ZINDREL_BUILD, top / "a");
  expect_tree(top / "a", "bin", "share/zindrel");
  expect_man_page_names(top / "a", "share/zindrel", "share/games/zindrel");
  // Moved after installing: nothing may point back at the first prefix.
  fs::rename(top / "a", top / "b");
  expect_it_plays(top / "b/bin/zindrel");
}

TEST(Install, TheGamesLayoutPlaysFromItsOwnFolders) {
  const TempDir scratch;
  const fs::path top = scratch.path();
  const std::string build = (top / "build").string();
  const std::string cmake = std::string("'") + ZINDREL_CMAKE + "'";
  const testing::Shell configure =
      shell(cmake + " -S '" + ZINDREL_SOURCE + "' -B '" + build +
            "' -DCMAKE_CXX_COMPILER='" + ZINDREL_CXX +
            "' -DZINDREL_GAMES_LAYOUT=ON -DBUILD_TESTING=OFF");
  ASSERT_EQ(configure.status, 0) << configure.out;
  // Everything the build makes by default: whatever it stages is installed.
  const testing::Shell made = shell(cmake + " --build '" + build + "' -j 4");
  ASSERT_EQ(made.status, 0) << made.out;
  testing::install(build, top / "usr");
  expect_tree(top / "usr", "games", "share/games/zindrel");
  expect_man_page_names(top / "usr", "share/games/zindrel",
                        "/usr/share/zindrel");
  expect_it_plays(top / "usr/games/zindrel");
}

// A validator's verdict on one installed file: it must exit 0 and say
// nothing (man prints only warnings on standard error).
struct Validation {
  const char* tool;
  const char* command;
  const char* file;
};

TEST(Install, DesktopEntryMetainfoAndManPagesPassTheirValidators) {
  const Validation validations[] = {
      {"desktop-file-validate", "desktop-file-validate",
       "share/applications/zindrel.desktop"},
      {"appstreamcli", "appstreamcli validate --pedantic --no-net --no-color",
       "share/metainfo/org.zindrel.zindrel.metainfo.xml"},
      {"man", "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l",
       "share/man/man6/zindrel.6"},
      {"man", "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l",
       "share/man/man6/zindrel-soundpack.6"},
  };
  const TempDir scratch;
  const fs::path prefix = scratch.path();
  testing::install(ZINDREL_BUILD, prefix);
  int ran = 0;
  for (const Validation& v : validations) {
    if (shell(std::string("command -v ") + v.tool).status != 0) continue;
    ++ran;
    const std::string file = (prefix / v.file).string();
    // man's page itself goes to /dev/null, its warnings are kept.
    const testing::Shell out =
        shell(std::string(v.command) + " '" + file + "'" +
              (std::string(v.tool) == "man" ? " 2>&1 >/dev/null" : ""));
    EXPECT_EQ(out.status, 0) << v.tool << " " << v.file << ":\n" << out.out;
    // appstreamcli passes a file with pedantic remarks; they count here.
    const bool quiet = std::string(v.tool) == "appstreamcli"
                           ? out.out.find(": ") == std::string::npos
                           : out.out.empty();
    EXPECT_TRUE(quiet) << v.tool << " " << v.file << ":\n" << out.out;
  }
  if (ran == 0) GTEST_SKIP() << "none of the validators is installed";
}

}  // namespace
}  // namespace zindrel
