#!/usr/bin/env bash
# session.sh PLAY VALGRIND...: starts the program under memcheck in the
# staged data folder PLAY, lets the opening play for a few seconds, then
# sends a close request. Passes when memcheck found no error and the
# program ended with status 0.
set -euo pipefail
play=$1
shift
cd "$play"
"$@" &
pid=$!
sleep 4  # long enough under memcheck to open the window and start a sound
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
echo "exit status $status"
exit "$status"
