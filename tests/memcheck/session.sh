#!/usr/bin/env bash
# session.sh RUN SOUNDPACK TONE VALGRIND...: starts the program under
# memcheck in a folder with a one-tone pack, lets it play the opening for a
# few seconds, then sends a close request. Passes when memcheck found no
# error and the program ended with status 0.
set -euo pipefail
run=$1 soundpack=$2 tone=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/recordings"
cp "$tone" "$dir/recordings/intro.ogg"
"$soundpack" pack "$dir/recordings" "$dir/sounds.dat" >/dev/null
cd "$dir"
"$@" "$run" &
pid=$!
sleep 4  # long enough under memcheck to open the window and start a sound
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
echo "exit status $status"
exit "$status"
