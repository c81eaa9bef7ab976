// library_web.js: the page's half of the game's web platform, linked in with
// --js-library. Every function the C++ half calls is here; each opens with
// its C prototype (as page_web.h declares it) and what it does.
//
// The page is one element, #zindrel (role="application"), which takes the
// keys, and a live region, #zindrel-status, for the lines the game says.
// The sound goes through one AudioContext for the page's whole life:
// every mixer channel is a channel splitter feeding one gain per side, so
// that each side has a gain of its own, as in the desktop's mixer. Waits
// sleep with the program suspended (Asyncify), woken by a key, the end of
// a sound or their deadline; nothing ticks meanwhile.

var ZindrelLibrary = {
  $zindrel__deps: ['$Asyncify'],
  $zindrel: {
    keys: null,        // the browser's key code -> SDL 1.2 symbol
    pending: [],       // symbols of the keys the program has not taken
    wake: null,        // ends the program's sleep, while it sleeps
    wakeOnKey: false,  // whether a key ends this sleep
    context: null,     // the page's AudioContext, from the first gesture
    ready: false,      // its clock runs: sounds start when they are sent
    onReady: null,     // ends the program's wait for that
    channels: [],      // per mixer channel: {source, splitter, left, right}
    pcm: [],           // the samples of the sound being decoded
    music: null,       // {buffer, source, gain}
    voice: 0,          // the ?voice= of the page's address, as C text
    prefetched: {},    // address -> the fetch begun for it before it was asked

    // Ends the program's sleep, if it sleeps. Called only from the
    // browser's events, never with the program on the stack.
    wakeUp: function() {
      if (zindrel.wake) zindrel.wake();
    },

    // The first key or click: starts the audio, which browsers allow only
    // on a gesture, and waits for its clock to run. Until then sounds would
    // pile up at the clock's start and play all at once.
    start: function() {
      if (zindrel.ready) return;
      var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      // The page's own script may have made it, on a key before the game
      // had loaded.
      if (!zindrel.context) zindrel.context = Module['zindrelAudio'] || null;
      if (!zindrel.context) {
        if (!Context) {
          zindrel.say('This browser has no Web Audio: the game cannot sound here.');
          return;
        }
        zindrel.context = new Context({sampleRate: 44100, latencyHint: 'interactive'});
      }
      var context = zindrel.context;
      var began = null;
      var look = function() {
        if (zindrel.ready) return;
        if (context.state !== 'running') return;
        if (began === null) began = context.currentTime;
        // Running, but the clock may not have moved yet: look again soon.
        // This runs only until the game's first sound, never in a game.
        if (context.currentTime <= began) {
          setTimeout(look, 20);
          return;
        }
        zindrel.ready = true;
        // The page's name no longer asks for a key to start.
        var app = typeof document !== 'undefined' && document.getElementById('zindrel');
        if (app) app.setAttribute('aria-label', 'Zindrel, a memory game played by ear');
        if (zindrel.onReady) {
          var go = zindrel.onReady;
          zindrel.onReady = null;
          go();
        }
      };
      context.onstatechange = look;
      var resumed = context.resume();
      if (resumed && resumed.then) resumed.then(look, function() {});
      look();
    },

    // A key on the page. The game's own keys are kept from the browser,
    // which would otherwise scroll, move the focus or open its menus; a
    // shortcut held with Ctrl, Alt or the system key stays the browser's.
    onKey: function(event) {
      var symbol = zindrel.keys ? zindrel.keys.get(event.code) : undefined;
      var modifier = event.key === 'Control' || event.key === 'Shift' ||
                     event.key === 'Alt' || event.key === 'AltGraph';
      var shortcut = !modifier && (event.ctrlKey || event.altKey || event.metaKey);
      if (symbol !== undefined && !shortcut) event.preventDefault();
      if (!zindrel.ready) {
        // The gesture that starts the sound is not a key of the game.
        zindrel.start();
        return;
      }
      // A browser that stopped the page's sound may let a key start it.
      if (zindrel.context.state !== 'running') zindrel.context.resume();
      // As on the desktop, holding a key down counts once.
      if (symbol === undefined || event.repeat) return;
      zindrel.pending.push(symbol);
      if (zindrel.wakeOnKey) zindrel.wakeUp();
    },

    say: function(line) {
      if (line) err(line);
      if (typeof document === 'undefined') return;
      var status = document.getElementById('zindrel-status');
      if (!status) return;
      // Emptied first, so that a line said twice is read twice.
      status.textContent = '';
      setTimeout(function() { status.textContent = line; }, 50);
    },

    // A stereo AudioBuffer of the pending samples, at `rate`.
    buffer: function(rate) {
      var frames = 0;
      zindrel.pcm.forEach(function(block) { frames += block.left.length; });
      var buffer = zindrel.context.createBuffer(2, frames, rate);
      var at = 0;
      zindrel.pcm.forEach(function(block) {
        buffer.copyToChannel(block.left, 0, at);
        buffer.copyToChannel(block.right, 1, at);
        at += block.left.length;
      });
      zindrel.pcm = [];
      return buffer;
    },

    stop: function(holder) {
      if (!holder.source) return;
      holder.source.onended = null;
      try {
        holder.source.stop();
      } catch (e) {
        // Never started, or ended already: silent either way.
      }
      holder.source.disconnect();
      holder.source = null;
    },
  },

  // void zindrel_keys_use(const char* codes, const int* symbols, int count);
  // Takes the game's keys: `codes` names `count` of the browser's key codes,
  // one space between each, and symbols[i] is the SDL 1.2 symbol of the
  // i-th. Starts listening to the page's keys and clicks, once.
  zindrel_keys_use__deps: ['$zindrel'],
  zindrel_keys_use: function(codes, symbols, count) {
    var names = UTF8ToString(codes).split(' ');
    zindrel.keys = new Map();
    for (var i = 0; i < count; i++) {
      zindrel.keys.set(names[i], HEAP32[(symbols >> 2) + i]);
    }
    if (Module['zindrelKey']) return;
    // The tests hand their keys and clicks in here.
    Module['zindrelKey'] = zindrel.onKey;
    Module['zindrelClick'] = zindrel.start;
    if (typeof document === 'undefined') return;
    document.addEventListener('keydown', zindrel.onKey, true);
    var app = document.getElementById('zindrel');
    if (app) {
      app.addEventListener('click', function() {
        app.focus();
        zindrel.start();
      });
    }
  },

  // int zindrel_keys_pending(void);
  // How many keys the page holds that the program has not taken.
  zindrel_keys_pending__deps: ['$zindrel'],
  zindrel_keys_pending: function() {
    return zindrel.pending.length;
  },

  // int zindrel_keys_take(int* symbols, int room);
  // Moves up to `room` of the held keys' symbols, oldest first, into
  // `symbols` and says how many it moved.
  zindrel_keys_take__deps: ['$zindrel'],
  zindrel_keys_take: function(symbols, room) {
    var taken = zindrel.pending.splice(0, room);
    for (var i = 0; i < taken.length; i++) HEAP32[(symbols >> 2) + i] = taken[i];
    return taken.length;
  },

  // void zindrel_page_title(const char* title);
  // Makes `title` the page's title, which the browser's tab shows.
  zindrel_page_title: function(title) {
    if (typeof document !== 'undefined') document.title = UTF8ToString(title);
  },

  // void zindrel_page_say(const char* line);
  // Puts `line` in the page's live region, which screen readers read out
  // when it changes, and on the console.
  zindrel_page_say__deps: ['$zindrel'],
  zindrel_page_say: function(line) {
    zindrel.say(UTF8ToString(line));
  },

  // const char* zindrel_page_voice(void);
  // The voice the page's address asks for (?voice=NAME), "" for none. The
  // text stays the page's.
  zindrel_page_voice__deps: ['$zindrel', '$stringToNewUTF8'],
  zindrel_page_voice: function() {
    if (!zindrel.voice) {
      var asked = '';
      if (typeof location !== 'undefined') {
        asked = new URLSearchParams(location.search).get('voice') || '';
      }
      zindrel.voice = stringToNewUTF8(asked);
    }
    return zindrel.voice;
  },

  // int zindrel_page_open(const char* url);
  // Opens `url`, relative to the page, in a new tab; 0 when the browser
  // would not, 1 when it did.
  zindrel_page_open: function(url) {
    if (typeof window === 'undefined') return 0;
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
  },

  // void zindrel_page_sleep(double milliseconds, int wake_on_key);
  // Waits: suspends the program until `milliseconds` have passed (never,
  // if negative), a sound has ended or, if `wake_on_key`, a key came.
  zindrel_page_sleep__deps: ['$zindrel'],
  zindrel_page_sleep: function(milliseconds, wakeOnKey) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      zindrel.wakeOnKey = wakeOnKey !== 0;
      zindrel.wake = function() {
        if (timer !== null) clearTimeout(timer);
        zindrel.wake = null;
        zindrel.wakeOnKey = false;
        wakeUp();
      };
      // Past setTimeout's reach (24 days) a deadline would come at once.
      if (milliseconds >= 0) {
        timer = setTimeout(zindrel.wakeUp, Math.min(milliseconds, 2147483647));
      }
    });
  },

  // int zindrel_fetch(const char* url, double limit, uint8_t** data,
  //                   int* size, char** reason);
  // Waits: fetches `url`, relative to the page. 1: *data (from malloc) holds
  // its *size bytes, or limit + 1 of them when it holds more than `limit`.
  // 0: the site has no such file. -1: it cannot be fetched, and *reason
  // (from malloc) says why.
  // void zindrel_prefetch(const char* url);
  // Begins to fetch `url`, relative to the page, for the next
  // zindrel_fetch of it, so that the download need not wait for the game.
  zindrel_prefetch__deps: ['$zindrel'],
  zindrel_prefetch: function(url) {
    if (typeof fetch === 'undefined') return;
    var address = UTF8ToString(url);
    zindrel.prefetched[address] = fetch(address, {cache: 'no-cache'});
  },

  zindrel_fetch__deps: ['$zindrel', '$stringToNewUTF8', 'malloc'],
  zindrel_fetch: function(url, limit, data, size, reason) {
    return Asyncify.handleSleep(function(wakeUp) {
      var fail = function(why) {
        HEAP32[reason >> 2] = stringToNewUTF8(why);
        wakeUp(-1);
      };
      var give = function(chunks, length) {
        var at = _malloc(Math.max(length, 1));
        var offset = 0;
        chunks.forEach(function(chunk) {
          HEAPU8.set(chunk.subarray(0, length - offset), at + offset);
          offset += Math.min(chunk.length, length - offset);
        });
        HEAP32[data >> 2] = at;
        HEAP32[size >> 2] = length;
        wakeUp(1);
      };
      if (typeof fetch === 'undefined') {
        fail('cannot be fetched: this page has no fetch');
        return;
      }
      var address = UTF8ToString(url);
      var begun = zindrel.prefetched[address];
      delete zindrel.prefetched[address];
      (begun || fetch(address, {cache: 'no-cache'})).then(function(response) {
        if (response.status === 404) {
          wakeUp(0);
          return;
        }
        if (!response.ok) {
          fail('cannot be fetched: the web server answered ' + response.status +
               (response.statusText ? ' ' + response.statusText : ''));
          return;
        }
        // Read no further than one byte past the limit.
        var reader = response.body.getReader();
        var chunks = [];
        var length = 0;
        var more = function() {
          return reader.read().then(function(piece) {
            if (piece.done || length > limit) {
              if (!piece.done) reader.cancel();
              give(chunks, Math.min(length, limit + 1));
              return;
            }
            chunks.push(piece.value);
            length += piece.value.length;
            return more();
          });
        };
        return more();
      }).catch(function(e) {
        var local = typeof location !== 'undefined' && location.protocol === 'file:';
        fail('cannot be fetched (' + e.message + ')' +
             (local ? '; the page must come from a web server, not a file' : ''));
      });
    });
  },

  // void zindrel_audio_start(void);
  // Waits until the player's first key or click has started the page's
  // audio and its clock runs; returns at once once it has.
  zindrel_audio_start__deps: ['$zindrel'],
  zindrel_audio_start: function() {
    // Always through handleSleep, which the program's rewinding calls
    // again once it is woken, whatever the page's state by then.
    return Asyncify.handleSleep(function(wakeUp) {
      if (zindrel.ready) {
        wakeUp();
        return;
      }
      zindrel.onReady = wakeUp;
      // A gesture may have come before the program asked.
      if (zindrel.context || Module['zindrelAudio']) zindrel.start();
    });
  },

  // int zindrel_audio_running(void);
  // 1 while the browser plays the page's audio, 0 before it starts or once
  // the browser has suspended it; then asks the browser to resume it, for
  // the next look.
  zindrel_audio_running__deps: ['$zindrel'],
  zindrel_audio_running: function() {
    if (!zindrel.ready) return 0;
    if (zindrel.context.state === 'running') return 1;
    var resumed = zindrel.context.resume();
    if (resumed && resumed.catch) resumed.catch(function() {});
    return 0;
  },

  // void zindrel_audio_open(void);
  // Readies the mixer's channels on the running audio: each a channel
  // splitter into a gain per side, merged back into stereo. Channels made
  // before are kept.
  zindrel_audio_open__deps: ['$zindrel'],
  zindrel_audio_open: function() {
    var context = zindrel.context;
    while (zindrel.channels.length < 8) {
      var splitter = context.createChannelSplitter(2);
      var left = context.createGain();
      var right = context.createGain();
      var merger = context.createChannelMerger(2);
      splitter.connect(left, 0);
      splitter.connect(right, 1);
      left.connect(merger, 0, 0);
      right.connect(merger, 0, 1);
      merger.connect(context.destination);
      zindrel.channels.push({source: null, splitter: splitter, left: left, right: right});
    }
    if (!zindrel.music) {
      var gain = context.createGain();
      gain.connect(context.destination);
      zindrel.music = {buffer: null, source: null, gain: gain};
    }
  },

  // void zindrel_audio_close(void);
  // Stops every channel and the music, and forgets the music.
  zindrel_audio_close__deps: ['$zindrel'],
  zindrel_audio_close: function() {
    zindrel.channels.forEach(zindrel.stop);
    if (zindrel.music) {
      zindrel.stop(zindrel.music);
      zindrel.music.buffer = null;
    }
    zindrel.pcm = [];
  },

  // void zindrel_pcm_begin(void);
  // Forgets the pending samples: a new sound is being decoded.
  zindrel_pcm_begin__deps: ['$zindrel'],
  zindrel_pcm_begin: function() {
    zindrel.pcm = [];
  },

  // void zindrel_pcm_add(const float* left, const float* right, int frames);
  // Adds `frames` samples of each side to the pending ones, copied.
  zindrel_pcm_add__deps: ['$zindrel'],
  zindrel_pcm_add: function(left, right, frames) {
    zindrel.pcm.push({
      left: HEAPF32.slice(left >> 2, (left >> 2) + frames),
      right: HEAPF32.slice(right >> 2, (right >> 2) + frames),
    });
  },

  // double zindrel_channel_start(int channel, int rate, int repeats);
  // Plays the pending samples, at `rate`, on `channel` (halted before),
  // then `repeats` more times, and gives the seconds one play lasts; -1 if
  // the browser refuses them. The end of the last play wakes a sleep.
  zindrel_channel_start__deps: ['$zindrel'],
  zindrel_channel_start: function(channel, rate, repeats) {
    var context = zindrel.context;
    var holder = zindrel.channels[channel];
    var buffer;
    try {
      buffer = zindrel.buffer(rate);
    } catch (e) {
      err('cannot start the sound: ' + e.message);
      return -1;
    }
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(holder.splitter);
    source.onended = function() {
      if (holder.source === source) {
        source.disconnect();
        holder.source = null;
      }
      zindrel.wakeUp();
    };
    var at = context.currentTime;
    if (repeats > 0) {
      source.loop = true;
      source.start(at);
      source.stop(at + (repeats + 1) * buffer.duration);
    } else {
      source.start(at);
    }
    holder.source = source;
    return buffer.duration;
  },

  // void zindrel_channel_place(int channel, int volume, int left, int right);
  // Sets the gains of `channel`'s two sides: volume 0-128 times each
  // side's panning 0-255, as the desktop's mixer takes them.
  zindrel_channel_place__deps: ['$zindrel'],
  zindrel_channel_place: function(channel, volume, left, right) {
    var holder = zindrel.channels[channel];
    holder.left.gain.value = (volume / 128) * (left / 255);
    holder.right.gain.value = (volume / 128) * (right / 255);
  },

  // int zindrel_channel_playing(int channel);
  // 1 while a sound plays on `channel`, 0 once it has ended or halted.
  zindrel_channel_playing__deps: ['$zindrel'],
  zindrel_channel_playing: function(channel) {
    return zindrel.channels[channel].source ? 1 : 0;
  },

  // void zindrel_channel_halt(int channel);
  // Stops the sound on `channel` at once, if one plays.
  zindrel_channel_halt__deps: ['$zindrel'],
  zindrel_channel_halt: function(channel) {
    zindrel.stop(zindrel.channels[channel]);
  },

  // void zindrel_music_keep(int rate);
  // Makes the pending samples, at `rate`, the music, replacing the old.
  zindrel_music_keep__deps: ['$zindrel'],
  zindrel_music_keep: function(rate) {
    zindrel.stop(zindrel.music);
    zindrel.music.buffer = zindrel.buffer(rate);
  },

  // void zindrel_music_play(double from_seconds, int volume);
  // Plays the music once from `from_seconds` at `volume` (0-128).
  zindrel_music_play__deps: ['$zindrel'],
  zindrel_music_play: function(from, volume) {
    var music = zindrel.music;
    zindrel.stop(music);
    if (!music.buffer || from >= music.buffer.duration) return;
    music.gain.gain.value = volume / 128;
    var source = zindrel.context.createBufferSource();
    source.buffer = music.buffer;
    source.connect(music.gain);
    source.onended = function() {
      if (music.source === source) music.source = null;
    };
    source.start(zindrel.context.currentTime, from);
    music.source = source;
  },

  // void zindrel_music_volume(int volume);
  // Sets the music's volume (0-128), playing or not.
  zindrel_music_volume__deps: ['$zindrel'],
  zindrel_music_volume: function(volume) {
    if (zindrel.music) zindrel.music.gain.gain.value = volume / 128;
  },

  // void zindrel_music_halt(void);
  // Stops the music, if it plays.
  zindrel_music_halt__deps: ['$zindrel'],
  zindrel_music_halt: function() {
    if (zindrel.music) zindrel.stop(zindrel.music);
  },
};

mergeInto(LibraryManager.library, ZindrelLibrary);
