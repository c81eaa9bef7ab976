"""check-recordings --reproduce: the recipe renders the wording table again
in a temporary folder, and every file must match the committed one byte for
byte."""
import hashlib
import os
import subprocess
import tempfile

from zindrel_recipe import audio_tools
from zindrel_recipe.wording import TableError, read_table

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = 77


def files_of(data, countdown):
    """Relative path -> SHA-256 of every recording in `data`: sounds/*, and
    the countdown track `countdown` if there is one."""
    out = {}
    sounds = os.path.join(data, "sounds")
    names = ["sounds/" + f for f in os.listdir(sounds)] if os.path.isdir(sounds) else []
    if os.path.exists(os.path.join(data, countdown)):
        names.append(countdown)
    for rel in names:
        with open(os.path.join(data, rel), "rb") as f:
            out[rel] = hashlib.sha256(f.read()).hexdigest()
    return out


def compare(made, kept):
    """Print a FAULT line for every file that differs; -> the number of them."""
    faults = 0
    for rel in sorted(set(made) | set(kept)):
        if rel not in kept:
            print("FAULT %s: the recipe makes it but it is not committed" % rel)
        elif rel not in made:
            print("FAULT %s: committed but the recipe does not make it" % rel)
        elif made[rel] != kept[rel]:
            print("FAULT %s: the recipe makes a different file" % rel)
        else:
            continue
        faults += 1
    same = sum(1 for rel in made if kept.get(rel) == made[rel])
    print("check-recordings: reproduce: %d of %d files byte-identical"
          % (same, len(set(made) | set(kept))))
    return faults


def reproduce(data, table, game, soundpack, voice_pack=False):
    """-> the exit status: 0 identical, 1 a difference, SKIP without the tools."""
    try:
        missing = read_table(table).voice().missing_tools() + audio_tools.missing(["oggenc"])
    except (OSError, TableError) as e:
        print("FAULT %s: %s" % (os.path.basename(table), e))
        return 1
    if missing:
        print("check-recordings: reproduce check skipped: %s not installed" % ", ".join(missing))
        return SKIP
    with tempfile.TemporaryDirectory(prefix="zindrel-reproduce-") as tmp:
        r = subprocess.run([os.path.join(RECIPE, "make-sounds"), "--table", table,
                            "--soundpack", soundpack, tmp]
                           + (["--voice-pack"] if voice_pack else []), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
        if r.returncode != 0:
            print("FAULT make-sounds: failed (exit %d): %s"
                  % (r.returncode, r.stdout.decode(errors="replace")))
            return 1
        countdown = game.facts["countdown"]
        made, kept = files_of(tmp, countdown), files_of(data, countdown)
    return 1 if compare(made, kept) else 0
