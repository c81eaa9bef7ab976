// ogg_complete.h: telling a whole Ogg file from one that was cut short.
#pragma once

#include <cstdint>
#include <span>

namespace zindrel {

// True if `data` holds at least one whole Ogg page and its last whole page
// ends its stream. A file cut short ends on a page that does not, or on
// half a page. Bytes that are not Ogg pages are skipped, as a decoder
// skips them.
bool ogg_complete(std::span<const std::uint8_t> data);

}  // namespace zindrel
