// fake_audio.js: a Web Audio for node, where the web platform's tests run
// (linked in with --pre-js). It keeps what the mixer asked for in
// globalThis.fakeAudio for the tests to look at, and runs its clock on
// node's: a source ends, firing its onended, when its time has passed.
(function() {
  var audio = globalThis.fakeAudio = {sources: [], resumes: 0, running: true};

  function Param(value) { this.value = value; }

  function Node(kind, context) {
    this.kind = kind;
    this.context = context;
    this.outputs = [];
  }
  Node.prototype.connect = function(to, output, input) {
    this.outputs.push({to: to, output: output || 0, input: input || 0});
  };
  Node.prototype.disconnect = function() { this.outputs = []; };

  function Buffer(channels, frames, rate) {
    if (rate < 3000) throw new Error('rate ' + rate + ' is not supported');
    this.numberOfChannels = channels;
    this.length = frames;
    this.sampleRate = rate;
    this.duration = frames / rate;
    this.data = [];
    for (var i = 0; i < channels; i++) this.data.push(new Float32Array(frames));
  }
  Buffer.prototype.copyToChannel = function(from, channel, at) {
    this.data[channel].set(from, at);
  };

  function Source(context) {
    Node.call(this, 'source', context);
    this.loop = false;
    this.onended = null;
    this.started = null;
    this.stopped = null;
    this.timer = null;
  }
  Source.prototype = Object.create(Node.prototype);
  Source.prototype.end = function(at) {
    var source = this;
    clearTimeout(this.timer);
    var wait = Math.max(0, (at - this.context.currentTime) * 1000);
    this.timer = setTimeout(function() {
      source.ended = true;
      if (source.onended) source.onended();
    }, wait);
  };
  Source.prototype.start = function(when, offset) {
    if (this.started !== null) throw new Error('started twice');
    this.started = when;
    this.offset = offset || 0;
    if (!this.loop) this.end(when + this.buffer.duration - this.offset);
  };
  Source.prototype.stop = function(when) {
    if (this.started === null) throw new Error('stopped before it started');
    this.stopped = when === undefined ? this.context.currentTime : when;
    this.end(this.stopped);
  };

  function Context(options) {
    this.sampleRate = options && options.sampleRate;
    this.state = 'suspended';
    this.destination = new Node('destination', this);
    this.born = Date.now();
    this.onstatechange = null;
  }
  Object.defineProperty(Context.prototype, 'currentTime', {
    get: function() {
      return this.state === 'running' ? (Date.now() - this.born) / 1000 : 0;
    },
  });
  Context.prototype.resume = function() {
    audio.resumes++;
    var context = this;
    return new Promise(function(resolve) {
      setTimeout(function() {
        if (!audio.running) return resolve();
        context.state = 'running';
        context.born = Date.now();
        if (context.onstatechange) context.onstatechange();
        resolve();
      }, 10);
    });
  };
  Context.prototype.createBuffer = function(c, f, r) { return new Buffer(c, f, r); };
  Context.prototype.createBufferSource = function() {
    var source = new Source(this);
    audio.sources.push(source);
    return source;
  };
  Context.prototype.createGain = function() {
    var gain = new Node('gain', this);
    gain.gain = new Param(1);
    return gain;
  };
  Context.prototype.createChannelSplitter = function() { return new Node('splitter', this); };
  Context.prototype.createChannelMerger = function() { return new Node('merger', this); };
  globalThis.AudioContext = Context;
})();

// fetch for node: globalThis.fakeFiles maps an address to its bytes (a
// Uint8Array); one missing is the site's 404, one set to a number is that
// status.
(function() {
  globalThis.fakeFiles = {};
  globalThis.fetch = function(url) {
    var file = globalThis.fakeFiles[url];
    if (file === undefined) return Promise.resolve({status: 404, ok: false});
    if (typeof file === 'number') {
      return Promise.resolve({status: file, ok: false, statusText: 'Forbidden'});
    }
    // In two pieces, as a server may send it.
    var pieces = [file.slice(0, file.length >> 1), file.slice(file.length >> 1)];
    return Promise.resolve({
      status: 200,
      ok: true,
      body: {
        getReader: function() {
          return {
            read: function() {
              var piece = pieces.shift();
              return Promise.resolve(piece ? {done: false, value: piece} : {done: true});
            },
            cancel: function() { pieces = []; },
          };
        },
      },
    });
  };
})();
