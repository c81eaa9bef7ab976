// voice_name.cpp: telling a folder's name from a path, by character.
#include "launcher/voice_name.h"

#include <cstdio>
#include <optional>

namespace zindrel::launcher {
namespace {

// The code point that starts `text` at `at`, moving `at` past it; none for
// what is not UTF-8 (a stray byte, an overlong form, a surrogate).
std::optional<char32_t> next_code_point(std::string_view text,
                                        std::size_t& at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) {
    ++at;
    return first;
  }
  std::size_t more;
  char32_t c;
  if (first >= 0xc2 && first <= 0xdf) {
    more = 1;
    c = first & 0x1fu;
  } else if (first >= 0xe0 && first <= 0xef) {
    more = 2;
    c = first & 0x0fu;
  } else if (first >= 0xf0 && first <= 0xf4) {
    more = 3;
    c = first & 0x07u;
  } else {
    return std::nullopt;
  }
  if (text.size() - at <= more) return std::nullopt;
  for (std::size_t i = 1; i <= more; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3fu);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
    return std::nullopt;
  }
  at += more + 1;
  return c;
}

bool is_space(char32_t c) {
  return c == ' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) ||
         c == 0x202f || c == 0x205f || c == 0x3000;
}

bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// Characters that show nothing, or turn the text around: a name holding one
// reads as another. The joiners that some scripts spell with are letters'.
bool is_invisible(char32_t c) {
  return c == 0xad || c == 0x180e || c == 0x200b || c == 0x200e ||
         c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2060 && c <= 0x206f) || c == 0xfeff ||
         (c >= 0xfff9 && c <= 0xfffb) || (c >= 0xe0000 && c <= 0xe007f) ||
         (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe;
}

// Slashes of other kinds, which Windows may read as its own.
bool looks_like_separator(char32_t c) {
  return c == 0x2044 || c == 0x2215 || c == 0x2216 || c == 0x29f8 ||
         c == 0x29f9 || c == 0xfe68 || c == 0xff0f || c == 0xff3c;
}

std::string code_point(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The name with each run of spaces made one '-', if that is a voice name;
// "" if not.
std::string without_spaces(std::string_view name) {
  std::string plain;
  bool space = false;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t from = at;
    const auto c = next_code_point(name, at);
    if (!c) return "";
    if (is_space(*c)) {
      space = true;
      continue;
    }
    if (space && !plain.empty()) plain += '-';
    space = false;
    plain.append(name.substr(from, at - from));
  }
  return voice_name_fault(plain).empty() ? plain : "";
}

bool is_plain_ascii(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

}  // namespace

std::string voice_name_fault(std::string_view name) {
  if (name.size() > 255)
    return "longer than a folder's name may be (255 bytes)";
  bool spaces = false;
  for (std::size_t at = 0; at < name.size();) {
    const auto c = next_code_point(name, at);
    if (!c) return "it is not UTF-8 text";
    if (is_space(*c)) {
      spaces = true;
    } else if (*c == '/' || *c == '\\') {
      return std::string("'") + static_cast<char>(*c) +
             "' would make it a path: a voice name is one folder's name";
    } else if (is_control(*c)) {
      return "it holds a control character (" + code_point(*c) + ")";
    } else if (is_invisible(*c)) {
      return "it holds an invisible character (" + code_point(*c) + ")";
    } else if (looks_like_separator(*c)) {
      return "it holds " + code_point(*c) +
             ", which looks like '/' and is one on some systems";
    } else if (*c < 0x80 && !is_plain_ascii(*c)) {
      return std::string("'") + static_cast<char>(*c) +
             "' cannot be in a voice name: letters, digits, '.', '-' and '_' "
             "only";
    }
  }
  if (name == "." || name == "..") {
    return std::string("\"") + std::string(name) +
           "\" names no voice's folder but " +
           (name == "." ? "the folder of voices itself" : "the one above it");
  }
  if (name.starts_with('.')) {
    return "a name starting with '.' is a hidden folder's: rename the folder "
           "without it";
  }
  if (spaces) {
    const std::string plain = without_spaces(name);
    return plain.empty() ? "a voice name has no spaces: rename its folder "
                           "without them"
                         : "a voice name has no spaces: rename its folder " +
                               plain + " and choose " + plain;
  }
  // Windows drops it, and would find another folder.
  if (name.ends_with('.')) {
    return "a name ending with '.' loses it on some systems: rename the "
           "folder without it";
  }
  return "";
}

}  // namespace zindrel::launcher
