"""chromium.py: a headless chromium of our own, driven through the DevTools
protocol, for the by-ear tests and the benchmarks of the game's web page.

The browser runs with a fresh profile in a temporary folder, in a process
group of its own, and speaks the protocol over a pair of pipes
(--remote-debugging-pipe: it reads commands on fd 3 and writes answers and
events on fd 4, each a JSON message ended by a NUL byte), so that no port
is opened and nothing else can reach it. Keys sent with
Input.dispatchKeyEvent arrive as trusted key events and count as a user
gesture, as a player's do. Its sound goes wherever the environment given
points PulseAudio's clients. `stop` ends it, by its PID and its group.
"""

import fcntl
import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import time

BROWSER = "chromium"
ANSWER_WITHIN = 10.0  # seconds a command may take

# Key names of the game -> (key, code, Windows key code, location, text):
# what a keyboard gives the page for each. Letters and digits are made
# below; a modifier's location tells its left from its right.
KEYS = {
    "up": ("ArrowUp", "ArrowUp", 38, 0, None),
    "down": ("ArrowDown", "ArrowDown", 40, 0, None),
    "left": ("ArrowLeft", "ArrowLeft", 37, 0, None),
    "right": ("ArrowRight", "ArrowRight", 39, 0, None),
    "return": ("Enter", "Enter", 13, 0, "\r"),
    "tab": ("Tab", "Tab", 9, 0, None),
    "space": (" ", "Space", 32, 0, " "),
    "escape": ("Escape", "Escape", 27, 0, None),
    "lshift": ("Shift", "ShiftLeft", 16, 1, None),
    "rshift": ("Shift", "ShiftRight", 16, 2, None),
    "lctrl": ("Control", "ControlLeft", 17, 1, None),
    "rctrl": ("Control", "ControlRight", 17, 2, None),
    "alt": ("Alt", "AltLeft", 18, 1, None),
    "ralt": ("Alt", "AltRight", 18, 2, None),
}
for _c in "abcdefghijklmnopqrstuvwxyz":
    KEYS[_c] = (_c, "Key" + _c.upper(), ord(_c.upper()), 0, _c)
for _c in "0123456789":
    KEYS[_c] = (_c, "Digit" + _c, ord(_c), 0, _c)
# The protocol's modifier bits, held while a modifier key is down.
MODIFIER_BITS = {"Alt": 1, "Control": 2, "Shift": 8}


class BrowserError(Exception):
    """The browser did not start, answer or behave; the message says how."""


class Browser:
    """One headless chromium, its protocol pipes and its events."""

    def __init__(self, env, failure=BrowserError, extra=()):
        self.failure = failure
        self.folder = tempfile.mkdtemp(prefix="zindrel-chromium-")
        self.log = open(os.path.join(self.folder, "browser.log"), "w+")
        # The browser's ends of the pipes, moved above 9 first: at 3 or 4
        # one would be overwritten or closed while the other is put there.
        commands_r, self._commands = os.pipe()
        self._answers, answers_w = os.pipe()
        commands_r = self._high(commands_r)
        answers_w = self._high(answers_w)
        flags = ["--headless=new", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--no-default-browser-check",
                 "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--disable-extensions", "--disable-default-apps",
                 "--disable-breakpad", "--password-store=basic",
                 "--remote-debugging-pipe",
                 "--user-data-dir=" + os.path.join(self.folder, "profile")]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # the sandbox refuses root
        # The pipes land on fds 3 and 4, where the browser looks for them
        # (through bash: dash takes no descriptor above 9).
        command = ["/bin/bash", "-c", 'exec "$@" 3<&%d 4>&%d %d<&- %d>&-' % (
            commands_r, answers_w, commands_r, answers_w), "sh", BROWSER]
        command += flags + list(extra) + ["about:blank"]
        try:
            self.proc = subprocess.Popen(
                command, env=env, stdin=subprocess.DEVNULL,
                stdout=self.log, stderr=self.log, start_new_session=True,
                pass_fds=(commands_r, answers_w))
        except OSError as e:
            self._cleanup()
            raise failure("%s did not start: %s" % (BROWSER, e.strerror))
        finally:
            os.close(commands_r)
            os.close(answers_w)
        self._next_id = 0
        self._lock = threading.Lock()
        self._waiting = {}  # command id -> queue for its answer
        self.events = queue.Queue()
        self.requested = []  # URLs asked for by the pages that watch them
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        try:
            self.version = self.send("Browser.getVersion")["product"]
            self.send("Target.setDiscoverTargets", discover=True)
        except BaseException:
            self.stop()
            raise

    @staticmethod
    def _high(fd):
        """`fd` moved to a descriptor above 9."""
        high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(fd)
        return high

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self._answers, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                message, buf = buf.split(b"\0", 1)
                m = json.loads(message)
                if "id" in m:
                    with self._lock:
                        q = self._waiting.pop(m["id"], None)
                    if q is not None:
                        q.put(m)
                elif m.get("method") == "Network.requestWillBeSent":
                    self.requested.append(m["params"]["request"]["url"])
                else:
                    self.events.put(m)
        with self._lock:
            for q in self._waiting.values():
                q.put(None)
            self._waiting.clear()
        self.events.put(None)

    def said(self):
        """The last line the browser printed, for a failure's message."""
        self.log.flush()
        self.log.seek(0)
        lines = [line for line in self.log.read().splitlines() if line.strip()]
        return lines[-1] if lines else "it said nothing"

    def send(self, method, session=None, within=ANSWER_WITHIN, **params):
        """Sends one command (to a page's session, if given) and gives its
        result."""
        with self._lock:
            self._next_id += 1
            n = self._next_id
            q = queue.Queue()
            self._waiting[n] = q
        message = {"id": n, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        try:
            os.write(self._commands, json.dumps(message).encode() + b"\0")
        except OSError:
            raise self.failure("%s: the browser is gone (%s)" % (
                method, self.said()))
        try:
            answer = q.get(timeout=within)
        except queue.Empty:
            raise self.failure("%s: no answer within %.0f s" % (method,
                                                                within))
        if answer is None:
            raise self.failure("%s: the browser is gone (%s)" % (
                method, self.said()))
        if "error" in answer:
            raise self.failure("%s: %s" % (method,
                                           answer["error"].get("message")))
        return answer.get("result", {})

    def event(self, match, within):
        """The first event for which match(event) holds, waiting up to
        `within` seconds; None if none came. Others are dropped."""
        deadline = time.monotonic() + within
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                e = self.events.get(timeout=left)
            except queue.Empty:
                return None
            if e is None:
                self.events.put(None)
                raise self.failure("the browser ended (%s)" % self.said())
            if match(e):
                return e

    def open(self, url, watch_requests=False):
        """A new page showing `url`, loaded; gives its Page. With
        `watch_requests`, every URL it asks for joins `requested`."""
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.send("Target.attachToTarget", targetId=target,
                            flatten=True)["sessionId"]
        page = Page(self, target, session)
        page.send("Page.enable")
        page.send("Runtime.enable")
        # Headless, no window has the focus unless told: a page that waits
        # for focus or keys would wait for ever.
        page.send("Emulation.setFocusEmulationEnabled", enabled=True)
        if watch_requests:
            page.send("Network.enable")
        page.go(url)
        return page

    def pids(self):
        """The browser's processes: its own and all that descend from it."""
        children = {}
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % pid) as f:
                    text = f.read()
            except OSError:
                continue
            parent = int(text[text.rindex(")") + 2:].split()[1])
            children.setdefault(parent, []).append(int(pid))
        found, todo = [], [self.proc.pid]
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo += children.get(pid, [])
        return found

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        """Closes the browser, then ends what is left of its process group
        (its helpers), by the PID we started it with."""
        if self.proc.poll() is None:
            try:
                self.send("Browser.close", within=3)
            except BrowserError:
                pass
            except Exception:  # a failure class of the caller's
                pass
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                pass
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.proc.pid, sig)
            except ProcessLookupError:
                break
            time.sleep(0.2)
        if self.proc.poll() is None:
            self.proc.wait()
        self._cleanup()

    def _cleanup(self):
        for fd in ("_commands", "_answers"):
            if hasattr(self, fd):
                try:
                    os.close(getattr(self, fd))
                except OSError:
                    pass
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class Page:
    """One tab of the browser, through its own session."""

    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        self.held = 0  # modifier bits of the keys held down

    def send(self, method, **params):
        return self.browser.send(method, session=self.session, **params)

    def go(self, url, within=15):
        """Loads `url` and returns once its load event has fired."""
        self.send("Page.navigate", url=url)
        loaded = self.browser.event(
            lambda e: e.get("sessionId") == self.session and
            e.get("method") == "Page.loadEventFired", within)
        if loaded is None:
            raise self.browser.failure("%s: not loaded within %.0f s"
                                       % (url, within))

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page."""
        result = self.send("Runtime.evaluate", expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise self.browser.failure("%s: %s" % (
                expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def key(self, name, down=True):
        """A key-down or key-up of the game's key `name`, as a keyboard
        gives it; a modifier stays held until its key-up."""
        key, code, vk, location, text = KEYS[name]
        bit = MODIFIER_BITS.get(key, 0)
        if down:
            self.held |= bit
        params = dict(type="keyDown" if down and text else
                      "rawKeyDown" if down else "keyUp",
                      key=key, code=code, windowsVirtualKeyCode=vk,
                      nativeVirtualKeyCode=vk, location=location,
                      modifiers=self.held)
        if down and text:
            params.update(text=text, unmodifiedText=text)
        if not down:
            self.held &= ~bit
        self.send("Input.dispatchKeyEvent", **params)

    def press(self, name):
        """A key pressed and let go."""
        self.key(name, True)
        self.key(name, False)
