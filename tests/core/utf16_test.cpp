// File names crossing between the game's UTF-8 and Windows' UTF-16: every
// character survives the round trip, and bytes that are not text are
// refused with the byte that is wrong.
#include <gtest/gtest.h>

#include "game/core/utf16.h"
#include "tests/support/errors.h"

namespace zindrel {
namespace {

TEST(Utf16, NamesSurviveTheRoundTripUnitByUnit) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"C:\\Games\\Zindrel\\sounds.dat", u"C:\\Games\\Zindrel\\sounds.dat"},
      {"Stimmen f\xC3\xBCr \xC3\x86sa", u"Stimmen f\u00FCr \u00C6sa"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\\\xE2\x82\xAC", u"\u65E5\u672C\\\u20AC"},
      // Past the first plane: a surrogate pair on Windows' side.
      {"a\xF0\x9F\x8E\xB5z", u"a\U0001F3B5z"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\xEF\xBF\xBF\xC2\x80\x7F", u"\uFFFF\u0080\u007F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16_from_utf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, BytesThatAreNotTextAreRefusedNamingTheByte) {
  const struct {
    std::string bytes;
    std::string error;
  } cases[] = {
      {"ab\xFF", "not valid UTF-8 text: a byte that starts no character at byte 3"},
      {"\x80", "not valid UTF-8 text: a byte that starts no character at byte 1"},
      {"x\xC3", "not valid UTF-8 text: a character cut short at byte 2"},
      {"\xE2\x82z", "not valid UTF-8 text: a character cut short at byte 1"},
      // An overlong '/' and an overlong NUL.
      {"a\xC0\xAF", "not valid UTF-8 text: an overlong character at byte 2"},
      {"\xE0\x80\x80", "not valid UTF-8 text: an overlong character at byte 1"},
      {"\xED\xA0\x80", "not valid UTF-8 text: a surrogate at byte 1"},
      {"\xF4\x90\x80\x80", "not valid UTF-8 text: a character past U+10FFFF at byte 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::error_of([&] { utf16_from_utf8(c.bytes); }), c.error);
  }
}

TEST(Utf16, HalfASurrogatePairIsRefused) {
  const struct {
    std::u16string units;
    std::string error;
  } cases[] = {
      {u"ab\xD800", "not valid text: half a surrogate pair at character 3"},
      // A second half cannot start a pair, even with another after it.
      {u"\xDC00\xDC01", "not valid text: half a surrogate pair at character 1"},
      {u"\xD83C" "x", "not valid text: half a surrogate pair at character 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::error_of([&] { utf8_from_utf16(c.units); }), c.error);
  }
}

}  // namespace
}  // namespace zindrel
