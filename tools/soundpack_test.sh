#!/usr/bin/env bash
# soundpack_test.sh SOUNDPACK FIXTURES: the sound-pack tool on good and bad
# folders and archives. Each failure must be one line and exit 1, never an
# abort.
set -u
tool=$1 fixtures=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
expect() {  # expect WHAT STATUS PATTERN COMMAND...
  local what=$1 status=$2 pattern=$3
  shift 3
  local out code
  out=$("$@" 2>&1)
  code=$?
  if [[ $code != "$status" ]] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL: $what: expected status $status and '$pattern', got $code: $out"
    failed=1
  fi
}

mkdir -p "$dir/sounds/folder.ogg"
cp "$fixtures/tone.ogg" "$dir/sounds/enter.ogg"
expect "a folder named like a recording is passed over" 0 "1 recordings" \
  "$tool" pack "$dir/sounds" "$dir/sounds.dat"
expect "a missing folder" 1 "^soundpack: .*nowhere" \
  "$tool" pack "$dir/nowhere" "$dir/x.dat"
expect "an archive missing recordings lists them" 1 "intro.dat: not in the archive" \
  "$tool" check "$dir/sounds.dat"
printf 'not a sound' > "$dir/sounds/intro.ogg"
"$tool" pack "$dir/sounds" "$dir/broken.dat" >/dev/null
expect "a recording that does not decode is named" 1 \
  "broken.dat: entry intro.dat: cannot decode the sound" \
  "$tool" check "$dir/broken.dat"
expect "not an archive" 1 "^soundpack: .*cannot open the sound archive" \
  "$tool" check "$fixtures/tone.ogg"
lines=$("$tool" pack "$dir/nowhere" "$dir/x.dat" 2>&1 | wc -l)
[[ $lines == 1 ]] || { echo "FAIL: a failure printed $lines lines"; failed=1; }
exit $failed
