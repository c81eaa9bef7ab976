// The player's files on Windows: a folder named with spaces and letters
// outside ASCII is read through the wide calls, and what is not a regular
// file (a folder, a device, a missing file, a name that is not text) is
// refused with one clear reason.
// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/text_windows.h"
#include "game/platform/sdl/sdl_platform.h"
#include "tests/support/errors.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;

struct Scratch {
  // "Zindrel Stimmen für Æsa 日本": spaces, Latin and CJK letters.
  fs::path folder =
      fs::temp_directory_path() /
      fs::path(u8"Zindrel Stimmen f\u00FCr \u00C6sa \u65E5\u672C");
  std::string utf8;
  Scratch() {
    fs::remove_all(folder);
    fs::create_directories(folder / "voices");
    const std::u8string name = folder.u8string();
    utf8.assign(name.begin(), name.end());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

TEST(WindowsFiles, AFolderNamedInAnyScriptIsReadAndOnlyRegularFilesAre) {
  const Scratch scratch;
  std::vector<std::uint8_t> bytes(3000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  std::ofstream(scratch.folder / "sounds.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  SdlPlatform sdl;
  const std::string dir = scratch.utf8 + "\\";
  EXPECT_EQ(sdl.read_file(dir + "sounds.dat", 3000), bytes);
  const struct {
    std::string path;
    std::string error;
  } refused[] = {
      {dir + "sounds.dat",
       "is larger than 2 KiB, more than the game ever needs"},
      {dir + "voices", "is a folder, not a file"},
      {dir + "NUL", "is a device, not a regular file"},
      {dir + "COM1", "is a device, not a regular file"},
      {"\\\\.\\pipe\\zindrel", "is a device, not a regular file"},
      {dir + "none.dat", "no such file"},
      {dir + "none\\sounds.dat", "no such file"},
      {dir + "\xFF.dat", "not valid UTF-8 text"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(testing::error_of([&] { sdl.read_file(c.path, 2048); }), c.error)
        << c.path;
  }
  // The help is named from the game's folder, which is the player's to name.
  const fs::path before = fs::current_path();
  fs::current_path(scratch.folder);
  EXPECT_EQ(sdl.working_directory(), scratch.utf8);
  fs::current_path(before);
  EXPECT_EQ(testing::error_of([&] { sdl.open_document(dir + "voices"); }),
            dir + "voices: cannot open the document: is a folder, not a file");
}

// The help goes to the program chosen for text (Notepad, unless the player
// chose otherwise), and the game does not wait for it.
TEST(WindowsFiles, TheHelpOpensInTheProgramChosenForText) {
  const Scratch scratch;
  std::ofstream(scratch.folder / "readme.txt") << "Zindrel\r\n";
  SdlPlatform sdl;
  sdl.open_document(scratch.utf8 + "\\readme.txt");
  // The viewer starts on its own; it is looked for until it shows the file.
  HWND notepad = nullptr;
  std::wstring title;
  for (int tries = 0;
       title.find(L"readme") == std::wstring::npos && tries < 100; ++tries) {
    Sleep(100);
    notepad = FindWindowW(L"Notepad", nullptr);
    wchar_t text[256] = L"";
    if (notepad != nullptr) GetWindowTextW(notepad, text, 256);
    title = text;
  }
  ASSERT_NE(notepad, nullptr) << "no Notepad window opened";
  EXPECT_NE(title.find(L"readme"), std::wstring::npos) << narrow(title);
  PostMessageW(notepad, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace zindrel
