// ogg_complete.cpp: walking an Ogg file's pages with libogg.
#include "game/pack/ogg_complete.h"

#include <ogg/ogg.h>

#include <cstring>

namespace zindrel {

bool ogg_complete(std::span<const std::uint8_t> data) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  struct Clear {
    ogg_sync_state& s;
    ~Clear() { ogg_sync_clear(&s); }
  } clear{sync};
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(data.size()));
  if (buffer == nullptr) return false;
  std::memcpy(buffer, data.data(), data.size());
  ogg_sync_wrote(&sync, static_cast<long>(data.size()));

  bool pages = false, ended = false;
  ogg_page page;
  int found;
  // A negative answer means bytes were skipped to reach the next page.
  while ((found = ogg_sync_pageout(&sync, &page)) != 0) {
    if (found < 0) continue;
    pages = true;
    ended = ogg_page_eos(&page) != 0;
  }
  return pages && ended;
}

}  // namespace zindrel
