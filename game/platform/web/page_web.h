// page_web.h: the page's half of the web platform, as C sees it. Each call
// is a JavaScript function of library_web.js, which says what it does;
// those marked "waits" suspend the program (through Asyncify) until the
// page has its answer, and so may only be called where the program may
// wait.
#pragma once

#include <cstdint>

extern "C" {

// The page and its keys.
void zindrel_keys_use(const char* codes, const int* symbols, int count);
int zindrel_keys_pending(void);
int zindrel_keys_take(int* symbols, int room);
void zindrel_page_title(const char* title);
void zindrel_page_say(const char* line);
const char* zindrel_page_voice(void);
int zindrel_page_open(const char* url);
void zindrel_page_sleep(double milliseconds, int wake_on_key);  // waits

// Files from the page's own folder.
void zindrel_prefetch(const char* url);
int zindrel_fetch(const char* url, double limit, std::uint8_t** data, int* size,
                  char** reason);  // waits

// The sound output.
void zindrel_audio_start(void);  // waits
int zindrel_audio_running(void);
void zindrel_audio_open(void);
void zindrel_audio_close(void);
void zindrel_pcm_begin(void);
void zindrel_pcm_add(const float* left, const float* right, int frames);
double zindrel_channel_start(int channel, int rate, int repeats);
void zindrel_channel_place(int channel, int volume, int left, int right);
int zindrel_channel_playing(int channel);
void zindrel_channel_halt(int channel);
void zindrel_music_keep(int rate);
void zindrel_music_play(double from_seconds, int volume);
void zindrel_music_volume(int volume);
void zindrel_music_halt(void);
}
