// utf16.cpp: UTF-8 to UTF-16 and back, by hand, so that it runs and is
// tested the same on every system the game builds on.
#include "game/core/utf16.h"

#include <cstdint>

#include "game/core/error.h"

namespace zindrel {
namespace {

[[noreturn]] void bad_utf8(const char* why, std::size_t at) {
  throw Error(std::string("not valid UTF-8 text: ") + why + " at byte " +
              std::to_string(at + 1));
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::u16string utf16_from_utf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The sequence's length, and the least value it may carry: anything
    // below is an overlong form, which could smuggle in a '/' or a NUL.
    std::size_t length;
    char32_t value, least;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07u, least = 0x10000;
    } else {
      bad_utf8("a byte that starts no character", i);
    }
    if (text.size() - i < length) bad_utf8("a character cut short", i);
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (!continuation(byte)) bad_utf8("a character cut short", i);
      value = (value << 6) | (byte & 0x3Fu);
    }
    if (value < least) bad_utf8("an overlong character", i);
    if (value >= 0xD800 && value <= 0xDFFF) bad_utf8("a surrogate", i);
    if (value > 0x10FFFF) bad_utf8("a character past U+10FFFF", i);
    if (value >= 0x10000) {
      value -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(value));
    }
    i += length;
  }
  return out;
}

std::string utf8_from_utf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t value = text[i];
    if (value >= 0xD800 && value <= 0xDFFF) {
      const bool paired = value < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      if (!paired) {
        throw Error("not valid text: half a surrogate pair at character " +
                    std::to_string(i + 1));
      }
      value = 0x10000 + ((value - 0xD800) << 10) + (text[++i] - 0xDC00u);
    }
    const auto put = [&](char32_t bits) {
      out.push_back(static_cast<char>(bits));
    };
    if (value < 0x80) {
      put(value);
    } else if (value < 0x800) {
      put(0xC0 | (value >> 6));
      put(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
      put(0xE0 | (value >> 12));
      put(0x80 | ((value >> 6) & 0x3F));
      put(0x80 | (value & 0x3F));
    } else {
      put(0xF0 | (value >> 18));
      put(0x80 | ((value >> 12) & 0x3F));
      put(0x80 | ((value >> 6) & 0x3F));
      put(0x80 | (value & 0x3F));
    }
  }
  return out;
}

}  // namespace zindrel
