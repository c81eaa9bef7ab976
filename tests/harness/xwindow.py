"""xwindow.py: the game's window on an X display of our own, for the by-ear
tests and the benchmarks: the Xvfb, the window found and focused, and the
close request a desktop sends it."""

import os
import re
import select
import subprocess
import time


def start_xvfb(failure):
    """Starts Xvfb on a display it finds free itself and gives (process,
    display name); raises `failure` if it names none within 10 s. Letting
    the server choose means two runs at once never share, or fight over,
    one display. -noreset: by default the server starts over each time its
    last client leaves, and a game that connects meanwhile finds no X."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
         "-screen", "0", "800x600x24"], pass_fds=(write_end,),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    ready, _, _ = select.select([read_end], [], [], 10)
    if ready:
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        raise failure("Xvfb did not start: it named no display")
    return proc, ":" + number.decode().strip()


def find_window(env, caption, alive, within=15):
    """The id (a string) of the visible window named `caption`, focused, or
    None if none is shown within `within` seconds. Calls alive() before each
    look, for the caller to raise if the game has ended meanwhile."""
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        alive()
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name",
             "^" + re.escape(caption) + "$"], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ids = found.stdout.split()
        if ids:
            subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]],
                           env=env, check=True, timeout=10,
                           stderr=subprocess.DEVNULL)
            return ids[0]
        time.sleep(0.05)
    return None


def close_request(d, window):
    """What a window manager sends when the player closes the window, on
    the open Xlib display `d`; returns once the server has handled it (sync,
    not flush, so that it is handled before the connection goes)."""
    from Xlib import X
    from Xlib.protocol import event
    w = d.create_resource_object("window", int(window))
    w.send_event(event.ClientMessage(
        window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
        data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0,
                   0])), event_mask=X.NoEventMask)
    d.sync()
