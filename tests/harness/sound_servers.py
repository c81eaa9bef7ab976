"""sound_servers.py: a PulseAudio or a PipeWire of our own, for the by-ear
tests and the benchmarks.

Each server runs from a temporary folder of its own (sockets, runtime and
state folders, configuration), with one null sink, "zindrel", as its only
output, so that nothing of the machine's own sound set-up is used or
touched. `env` is what a client (the game, the recorder) needs to reach it.
`record` follows the sink's monitor into a raw file (signed 16-bit
little-endian stereo at the game's rate, which the server is made to run
at throughout), which grows as the sink plays. `kill` ends the
server as a crash would and `start` brings it back on the same sockets;
`stop` ends everything it started, by PID. Every failure to start raises
the `failure` exception given, with a message that says what did not start.
"""

import os
import shutil
import subprocess
import tempfile
import threading
import time

SINK = "zindrel"
START_WITHIN = 10.0  # seconds a server may take to answer


def _stop(proc, within=5):
    """Ends one process we started: SIGTERM, then SIGKILL."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(within)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def _kill(proc):
    if proc is not None and proc.poll() is None:
        proc.kill()
        proc.wait()


class Server:
    """What both servers share: the folder, the environment, the log, the
    recorders and the clean-up."""

    name = "server"
    bus = None  # the session bus, where the server needs one

    def __init__(self, failure, rate):
        self.failure, self.rate = failure, rate
        self.folder = tempfile.mkdtemp(prefix="zindrel-%s-" % self.name)
        self.runtime = os.path.join(self.folder, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("PULSE_", "PIPEWIRE_", "DBUS_",
                                         "XDG_", "WAYLAND_", "JACK_"))}
        # Nothing of the machine's: a home, configuration and state of our
        # own, no system bus, and no client that starts a server itself.
        home = os.path.join(self.folder, "home")
        os.makedirs(home)
        client = os.path.join(self.folder, "client.conf")
        with open(client, "w") as f:
            f.write("autospawn = no\n")
        self.env.update(
            HOME=home, XDG_RUNTIME_DIR=self.runtime,
            XDG_CONFIG_HOME=os.path.join(home, ".config"),
            XDG_STATE_HOME=os.path.join(home, ".state"),
            XDG_DATA_HOME=os.path.join(home, ".data"),
            PULSE_CLIENTCONFIG=client,
            DBUS_SYSTEM_BUS_ADDRESS="unix:path=" +
            os.path.join(self.folder, "no-system-bus"))
        self.procs = []  # the server's own, in start order
        self.recorders = []
        self.log = open(os.path.join(self.folder, "server.log"), "w+")

    def _popen(self, command, env=None, **how):
        """Popen, with a missing program told as a failure to start."""
        try:
            return subprocess.Popen(command, env=env or self.env,
                                    stdin=subprocess.DEVNULL, **how)
        except OSError as e:
            self.close()
            raise self.failure("%s did not start: %s" % (command[0],
                                                         e.strerror))

    def _spawn(self, command):
        proc = self._popen(command, stdout=self.log, stderr=self.log)
        self.procs.append(proc)
        return proc

    def _fail(self, what):
        self.log.flush()
        self.log.seek(0)
        said = [line for line in self.log.read().splitlines() if line.strip()]
        self.close()
        raise self.failure("%s did not start: %s" % (
            what, said[-1] if said else "it said nothing"))

    def _ready(self, what, check):
        deadline = time.monotonic() + START_WITHIN
        while time.monotonic() < deadline:
            if any(p.poll() is not None for p in self.procs):
                self._fail(what)
            if check():
                return
            time.sleep(0.02)
        self._fail(what + " (no answer within %.0f s)" % START_WITHIN)

    def _sink_ready(self, env=None):
        out = subprocess.run(["pactl", "list", "short", "sinks"],
                             env=env or self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        return out.returncode == 0 and any(
            line.split()[1:2] == [SINK] for line in out.stdout.splitlines())

    def _parec(self, out, env=None):
        return self._popen(
            ["parec", "--device=%s.monitor" % SINK, "--raw",
             "--format=s16le", "--rate=%d" % self.rate, "--channels=2",
             "--latency-msec=5"], env=env, stdout=out, stderr=self.log)

    def record(self, path):
        """Starts recording the sink's monitor into `path`, raw; gives the
        recorder's process. It ends when the server does."""
        with open(path, "wb") as out:
            proc = self._parec(out)
        self.recorders.append(proc)
        return proc

    def _keep_low_latency(self, env):
        """PulseAudio's null sink, with no client asking for a short
        latency, plays in blocks of 2 s: the first client to come waits
        for the block under way to end. One listener that stays on its
        monitor and asks for 5 ms keeps the sink's blocks short; returns
        once the monitor flows."""
        keeper = self._parec(subprocess.PIPE, env)
        self.procs.append(keeper)
        flowing = threading.Event()

        def drain():
            while keeper.stdout.read(4096):
                flowing.set()
        threading.Thread(target=drain, daemon=True).start()
        self._ready("the null sink's monitor", flowing.is_set)

    def running(self):
        return bool(self.procs) and all(p.poll() is None for p in self.procs)

    def kill(self):
        """Ends the server at once, as a crash would, and its recorders
        with it."""
        for proc in reversed(self.procs):
            _kill(proc)
        self.procs = []
        for proc in self.recorders:
            _stop(proc)
        self.recorders = []

    def stop(self):
        for proc in self.recorders:
            _stop(proc)
        self.recorders = []
        for proc in reversed(self.procs):
            _stop(proc)
        self.procs = []

    def close(self):
        self.stop()
        _stop(self.bus)
        self.bus = None
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class PulseAudio(Server):
    name = "pulseaudio"

    def __init__(self, failure, rate, quantum=None):
        super().__init__(failure, rate)
        # Clients reach the server on `socket`, which opens only once the
        # sink plays in short blocks; until then only `inner` answers.
        self.socket = os.path.join(self.runtime, "pulse", "native")
        self.env["PULSE_SERVER"] = "unix:" + self.socket
        self.inner = dict(self.env, PULSE_SERVER="unix:" + os.path.join(
            self.folder, "inner"))
        self.script = os.path.join(self.folder, "default.pa")
        with open(self.script, "w") as f:
            f.write("load-module module-native-protocol-unix "
                    "auth-anonymous=1 socket=%s\n"
                    "load-module module-null-sink sink_name=%s "
                    "rate=%d channels=2\n"
                    "set-default-sink %s\n" % (
                        self.inner["PULSE_SERVER"][5:], SINK, rate, SINK))
        self.start()

    def start(self):
        """Starts the server (again) and returns once its sink answers."""
        os.makedirs(os.path.dirname(self.socket), exist_ok=True)
        # -n: no system configuration, only our script. As root it warns
        # that it was meant for a user's session, and runs.
        self._spawn(["pulseaudio", "-n", "-F", self.script,
                     "--daemonize=no", "--use-pid-file=no",
                     "--exit-idle-time=-1", "--realtime=no",
                     "--high-priority=no", "--disable-shm=no",
                     "--log-target=stderr", "--log-level=error"])
        self._ready("PulseAudio", lambda: self._sink_ready(self.inner))
        self._keep_low_latency(self.inner)
        opened = subprocess.run(
            ["pactl", "load-module", "module-native-protocol-unix",
             "auth-anonymous=1", "socket=" + self.socket], env=self.inner,
            stdout=subprocess.DEVNULL, stderr=self.log)
        if opened.returncode != 0:
            self._fail("PulseAudio's socket for its clients")
        self._ready("PulseAudio", self._sink_ready)


class PipeWire(Server):
    """PipeWire with WirePlumber, which links the game to the sink, and
    pipewire-pulse, which serves PulseAudio's clients (SDL's PulseAudio
    backend, the recorder). WirePlumber wants a session bus: a private
    one is started for it."""

    name = "pipewire"

    def __init__(self, failure, rate, quantum=1024):
        super().__init__(failure, rate)
        conf = os.path.join(self.env["XDG_CONFIG_HOME"], "pipewire",
                            "pipewire.conf.d")
        os.makedirs(conf)
        with open(os.path.join(conf, "zindrel-sink.conf"), "w") as f:
            # The game's rate throughout, so that nothing is resampled;
            # `quantum` frames a period, long for a busy machine (None:
            # PipeWire's own choice, as on a desktop).
            f.write("context.properties = { default.clock.rate = %d\n"
                    "  default.clock.allowed-rates = [ %d ]\n" % (rate, rate))
            if quantum:
                f.write("  default.clock.quantum = %d\n"
                        "  default.clock.min-quantum = %d\n"
                        % (quantum, quantum))
            f.write("}\n")
            f.write("context.objects = [\n"
                    "  { factory = adapter args = {\n"
                    "      factory.name = support.null-audio-sink\n"
                    "      node.name = %s media.class = Audio/Sink\n"
                    "      audio.position = [ FL FR ] audio.rate = %d\n"
                    "      object.linger = true\n"
                    "      monitor.channel-volumes = true } }\n"
                    "]\n" % (SINK, rate))
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(
            self.runtime, "pulse", "native")
        self._start_bus()
        self.start()

    def _start_bus(self):
        """A session bus of our own, at a socket in the folder."""
        path = os.path.join(self.folder, "bus")
        self.bus = self._popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:path=" + path], stdout=self.log, stderr=self.log)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + path
        deadline = time.monotonic() + START_WITHIN
        while not os.path.exists(path):
            if self.bus.poll() is not None or time.monotonic() > deadline:
                self._fail("the session bus for WirePlumber")
            time.sleep(0.02)

    def start(self):
        """Starts PipeWire, WirePlumber and pipewire-pulse (again) and
        returns once the sink answers PulseAudio's clients."""
        socket = os.path.join(self.runtime, "pipewire-0")
        self._spawn(["pipewire"])
        self._ready("PipeWire", lambda: os.path.exists(socket))
        self._spawn(["wireplumber"])
        self._spawn(["pipewire-pulse"])
        self._ready("PipeWire with WirePlumber and pipewire-pulse",
                    self._sink_ready)

    def record(self, path):
        """As Server.record, through PipeWire's own recorder."""
        with open(path, "wb") as out:
            proc = self._popen(
                ["pw-record", "--target", SINK, "-P",
                 "{ stream.capture.sink = true node.latency = 256/%d }"
                 % self.rate, "--rate", str(self.rate), "--channels", "2", "--format",
                 "s16", "--latency", "5ms", "-"], stdout=out, stderr=self.log)
        self.recorders.append(proc)
        return proc


SERVERS = {"pulseaudio": PulseAudio, "pipewire": PipeWire}


def start(name, failure, rate, **options):
    """Starts the server named `name` ("pulseaudio" or "pipewire"), running
    at `rate` frames a second: the game's (`soundpack list --tsv`)."""
    return SERVERS[name](failure, rate, **options)
