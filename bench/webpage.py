"""webpage.py: the game's web page in a headless chromium of our own, for
the benchmarks.

`Visit` serves a folder on localhost, starts the browser with its sound
going to the given sound server, opens a page of the folder and brings it
to the main menu: a first key, which only starts the sound, then Space,
which cuts the opening short. `cpu` reads what all the browser's processes
have used.
"""

import os
import sys
import time

from xgame import Failed

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "harness"))
import chromium  # noqa: E402
from static_site import Site  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


class Visit:
    def __init__(self, folder, server, page="index.html"):
        self.site = Site(folder, Failed)
        self.browser = None
        try:
            env = dict(server.env, PULSE_RUNTIME_PATH=os.path.join(
                server.runtime, "pulse"))
            self.browser = chromium.Browser(env, Failed)
            self.page = self.browser.open(self.site.url + page)
        except BaseException:
            self.stop()
            raise

    def to_main_menu(self, settle):
        """The first key, Space, and `settle` seconds for the menu's
        introduction to end."""
        self.page.press("a")
        time.sleep(0.5)
        self.page.press("space")
        time.sleep(settle)
        said = self.page.evaluate(
            "(document.querySelector('[aria-live]') || {}).textContent")
        if said and said.strip():
            raise Failed("the page said %r" % said.strip())

    def cpu(self):
        """{pid: (user+sys seconds, scheduler's run seconds)} of every
        process of the browser now, all its threads together."""
        used = {}
        for pid in self.browser.pids():
            try:
                with open("/proc/%d/stat" % pid) as f:
                    text = f.read()
                run_ns = 0
                for tid in os.listdir("/proc/%d/task" % pid):
                    with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                        run_ns += int(f.read().split()[0])
            except OSError:
                continue  # a helper, or a thread, that ended just now
            fields = text[text.rindex(")") + 2:].split()
            used[pid] = ((int(fields[11]) + int(fields[12])) / TICK,
                         run_ns / 1e9)
        return used

    def used_since(self, before, wall):
        """Per cent of one core that the browser's processes used since
        `before` (a cpu()), `wall` seconds ago: (by user+sys time, by run
        time, processes)."""
        after = self.cpu()
        if not self.browser.alive():
            raise Failed("the browser ended while it was measured")
        ticks = sum(a[0] - before.get(p, (0, 0))[0] for p, a in after.items())
        run = sum(a[1] - before.get(p, (0, 0))[1] for p, a in after.items())
        return 100 * ticks / wall, 100 * run / wall, len(after)

    def stop(self):
        if self.browser:
            self.browser.stop()
        self.site.stop()
