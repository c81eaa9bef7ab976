"""static_site.py: a folder served on localhost by Python's own static web
server, as any static server would host the game's page, for the by-ear
tests and the benchmarks.

The server picks a free port itself (port 0) and says which; `url` is the
folder's address. `stop` ends it by its PID.
"""

import re
import select
import subprocess
import urllib.request

import sound_servers  # its way of ending a process we started

PYTHON = "/usr/bin/python3"


class Site:
    def __init__(self, folder, failure):
        self.proc = subprocess.Popen(
            [PYTHON, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
             "--directory", folder], stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        said = b""
        ready, _, _ = select.select([self.proc.stdout], [], [], 10)
        if ready:
            said = self.proc.stdout.readline()
        found = re.search(rb"port (\d+)", said)
        if not found:
            self.stop()
            raise failure("the web server did not start: it said %r" % said)
        self.port = int(found.group(1))
        self.url = "http://127.0.0.1:%d/" % self.port
        # What it prints from now on (a line a request) is not read: it
        # goes nowhere, so that a full pipe never stops the server.
        self.proc.stdout.close()

    def content_type(self, path):
        """The Content-Type the server gives for `path`, under the folder."""
        with urllib.request.urlopen(self.url + path, timeout=10) as answer:
            return answer.headers.get("Content-Type")

    def stop(self):
        sound_servers._stop(self.proc)
