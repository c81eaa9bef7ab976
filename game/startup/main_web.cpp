// main_web.cpp: the game in a page, played again and again. A page is not
// closed by the game: when it ends through its exit item, or on an error,
// the page says so and the next key starts it anew.
#include <exception>
#include <string_view>

#include "game/core/error.h"
#include "game/menus/menus.h"
#include "game/platform/web/page_web.h"
#include "game/platform/web/platform_web.h"
#include "game/startup/main.h"

namespace zindrel {
namespace {

// The voice packs installed beside the page, from the build.
constexpr std::string_view kVoices[] = {ZINDREL_WEB_VOICES};

// Waits, without a sound, for the player's next key, and takes it.
void next_key(Platform& os) {
  while (true) {
    os.wait(kNever, kNoChannel);
    for (const Event& event : os.take_events()) {
      if (event.type == kKeyDownEvent) return;
    }
  }
}

}  // namespace

void main() {
  const WebVoice voice = choose_voice(zindrel_page_voice(), kVoices);
  if (!voice.complaint.empty()) WebPlatform::say(voice.complaint);
  while (true) {
    WebPlatform web(voice);
    try {
      State s(web);
      start_up(s);
      mainmenu(s);
    } catch (const Exit&) {
      WebPlatform::say("Zindrel has ended. Press a key to play again.");
    } catch (const std::exception& e) {
      WebPlatform::say(std::string("Zindrel stopped: ") + e.what() +
                       ". Press a key to try again.");
    }
    web.shut_down();
    next_key(web);
    WebPlatform::say("");  // the line of the game before has had its day
  }
}

}  // namespace zindrel
