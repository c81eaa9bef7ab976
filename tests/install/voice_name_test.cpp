// What a voice pack may be named: letters of every alphabet, but nothing
// that makes the name a path, hides part of it or reads as another.
#include "launcher/voice_name.h"

#include <gtest/gtest.h>

#include <string>

namespace zindrel::launcher {
namespace {

TEST(VoiceName, LettersOfAnyAlphabetAreLettersAndPathsAreNot) {
  const struct {
    std::string name;
    std::string why;  // "" for a name that may be chosen
  } cases[] = {
      {"es", ""},
      {"de_2.1-neu", ""},
      {"deutsch-\xc3\xa4", ""},                      // deutsch-ä
      {"\xd1\x80\xd1\x83\xd1\x81", ""},              // русский
      {"\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82", ""},  // हिं, with its signs
      {"\xd9\x81\xd8\xa7\xe2\x80\x8c\xd8\xb3", ""},  // Persian, with a ZWNJ
      {"mein deutsch",
       "a voice name has no spaces: rename its folder mein-deutsch and choose "
       "mein-deutsch"},
      {"mein\xc2\xa0 deutsch ",  // a no-break space, and a space at the end
       "a voice name has no spaces: rename its folder mein-deutsch and choose "
       "mein-deutsch"},
      {"a b/c", "'/' would make it a path: a voice name is one folder's name"},
      {"../es", "'/' would make it a path: a voice name is one folder's name"},
      {"..\\es",
       "'\\' would make it a path: a voice name is one folder's name"},
      {"..", "\"..\" names no voice's folder but the one above it"},
      {".", "\".\" names no voice's folder but the folder of voices itself"},
      {".hidden",
       "a name starting with '.' is a hidden folder's: rename the folder "
       "without it"},
      {"es.",
       "a name ending with '.' loses it on some systems: rename the folder "
       "without it"},
      {"es\n", "it holds a control character (U+000A)"},
      {"es\xc2\x85", "it holds a control character (U+0085)"},
      {"e\xe2\x80\x8bs", "it holds an invisible character (U+200B)"},
      {"es\xe2\x80\xae", "it holds an invisible character (U+202E)"},
      {"a\xe2\x88\x95"
       "b",
       "it holds U+2215, which looks like '/' and is one on some systems"},
      {"a\xef\xbc\x8f"
       "b",
       "it holds U+FF0F, which looks like '/' and is one on some systems"},
      {"es\xe4", "it is not UTF-8 text"},        // Latin-1 ä
      {"\xc0\xaf", "it is not UTF-8 text"},      // an overlong '/'
      {"\xed\xa0\x80", "it is not UTF-8 text"},  // a surrogate
      {"\xe2\x82", "it is not UTF-8 text"},      // cut short
      {"es:1",
       "':' cannot be in a voice name: letters, digits, '.', '-' and '_' "
       "only"},
      {"es*",
       "'*' cannot be in a voice name: letters, digits, '.', '-' and '_' "
       "only"},
      {std::string(256, 'a'), "longer than a folder's name may be (255 bytes)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(voice_name_fault(c.name), c.why) << c.name;
  }
}

}  // namespace
}  // namespace zindrel::launcher
