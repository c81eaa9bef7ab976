"""Wording tables: the words of every spoken recording and the voice that says them.

A table is UTF-8 text.  Lines starting with "#:" are settings, "key = value";
other lines starting with "#" are comments; every other non-empty line is a
row of three tab-separated columns, base name, kind and words, and an
optional fourth: the words as a player hears them, written as people write
them ("d"), where the words are spelled for the speech engine ("dee").  See
README.md beside the recipe for the settings.
"""
import os

from zindrel_recipe.voice import DEFAULTS, TableError, Voice

__all__ = ["KINDS", "Table", "TableError", "read_table"]

KINDS = ("speech", "mix")


class Table:
    def __init__(self, path, settings, rows, heard):
        self.path = path
        self.settings = settings
        self.rows = rows          # (name, kind, words), in table order
        self._heard = heard       # name -> the words as heard, where the table gives them

    def voice(self):
        return Voice(self.settings, os.path.basename(self.path))

    def names(self, kind):
        return [name for name, k, _ in self.rows if k == kind]

    def heard(self):
        """Base name -> the words a player hears in that recording."""
        return {name: self._heard.get(name, words) for name, _, words in self.rows}


def read_table(path):
    settings = dict(DEFAULTS)
    rows, heard, seen = [], {}, set()
    where = os.path.basename(path)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            at = "%s line %d" % (where, number)
            if line.startswith("#:"):
                key, eq, value = line[2:].partition("=")
                key, value = key.strip(), value.strip()
                if not eq or key not in DEFAULTS:
                    raise TableError("%s: unknown setting %r (known: %s)"
                                     % (at, key, ", ".join(DEFAULTS)))
                settings[key] = value
                continue
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) not in (3, 4) or not all(c.strip() for c in cols):
                if len(cols) == 1 and " " in line:
                    at += ": its columns are separated by spaces, not tabs"
                raise TableError("%s: a row needs three tab-separated columns: name, kind, words "
                                 "(and, if the words are spelled for the voice, "
                                 "a fourth: the words as heard)" % at)
            name, kind, words = cols[:3]
            if len(cols) == 4:
                heard[name] = cols[3]
            if kind not in KINDS:
                raise TableError("%s: unknown kind %r for %s" % (at, kind, name))
            if name in seen:
                raise TableError("%s: %s is worded twice" % (at, name))
            seen.add(name)
            rows.append((name, kind, words))
    Voice(settings, where)      # refuse bad settings before anything is rendered
    return Table(path, settings, rows, heard)
