"""xvfb.py: an Xvfb of our own, for the by-ear tests and the benchmarks."""

import os
import select
import subprocess


def start_xvfb(failure):
    """Starts Xvfb on a display it finds free itself and gives (process,
    display name); raises `failure` if it names none within 10 s. Letting
    the server choose means two runs at once never share, or fight over,
    one display."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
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
