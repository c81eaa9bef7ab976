// Names crossing between the game's UTF-8 and Windows' UTF-16: every
// character survives the round trip, and bytes that are not text are
// refused, never replaced by some other character.
#include <windows.h>

#include <gtest/gtest.h>

#include "game/core/text_windows.h"
#include "tests/support/errors.h"

namespace zindrel {
namespace {

TEST(WindowsText, NamesSurviveTheRoundTripUnitByUnit) {
  const struct {
    std::string utf8;
    std::wstring utf16;
  } cases[] = {
      {"", L""},
      {"C:\\Games\\Zindrel\\sounds.dat", L"C:\\Games\\Zindrel\\sounds.dat"},
      {"Stimmen f\xC3\xBCr \xC3\x86sa", L"Stimmen f\u00FCr \u00C6sa"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\\\xE2\x82\xAC", L"\u65E5\u672C\\\u20AC"},
      {"\xCE\xA6\xCF\x89\xCE\xBD\xCE\xAD\xCF\x82 \xD0\x93\xD0\xBE\xD0\xBB",
       L"\u03A6\u03C9\u03BD\u03AD\u03C2 \u0413\u043E\u043B"},
      // Past the first plane: a surrogate pair on Windows' side.
      {"a\xF0\x9F\x8E\xB5z", L"a\xD83C\xDFB5z"},
      {"\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},
      {"\xEF\xBF\xBF\xC2\x80\x7F", L"\uFFFF\u0080\u007F"},
      // A NUL inside is kept, not taken for the end.
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wide(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(narrow(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(WindowsText, WhatIsNotTextIsRefused) {
  const std::string bytes[] = {
      "ab\xFF",
      "\x80",
      "x\xC3",
      "\xE2\x82z",
      // An overlong '/' and an overlong NUL.
      "a\xC0\xAF",
      "\xE0\x80\x80",
      // A surrogate, and a character past U+10FFFF.
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
  };
  for (const std::string& b : bytes) {
    EXPECT_EQ(testing::error_of([&] { wide(b); }), "not valid UTF-8 text") << b;
  }
  const std::wstring units[] = {
      L"ab\xD800",
      // A second half cannot start a pair, even with another after it.
      L"\xDC00\xDC01",
      L"\xD83C"
      L"x",
  };
  for (const std::wstring& u : units) {
    EXPECT_EQ(testing::error_of([&] { narrow(u); }),
              "not valid text: half a surrogate pair");
  }
}

// The programs' manifest sets the code page of the narrow calls, through
// which SDL names its window and the libraries open files, to UTF-8: the
// game's own text reaches them unchanged. The tests carry the same manifest.
TEST(WindowsText, TheNarrowCallsTakeUtf8) {
  EXPECT_EQ(GetACP(), UINT{CP_UTF8});
  const char name[] = "Stimmen f\xC3\xBCr \xE6\x97\xA5";
  wchar_t got[32] = {};
  ASSERT_GT(
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name, -1, got, 32), 0);
  EXPECT_EQ(std::wstring(got), L"Stimmen f\u00FCr \u65E5");
}

}  // namespace
}  // namespace zindrel
