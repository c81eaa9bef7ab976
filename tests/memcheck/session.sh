#!/usr/bin/env bash
# session.sh PLAY VALGRIND...: starts the program under memcheck in the
# staged data folder PLAY, waits until its opening sound is being mixed, then
# sends a close request. Passes when memcheck found no error and the program
# ended with status 0.
set -euo pipefail
play=$1
shift
scratch=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# SDL's disk driver writes the mixed output to a file, in real time: the
# first sample that is not silence shows that start-up is over and a sound
# plays, however slowly memcheck runs.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$scratch/output.raw
cd "$play"
"$@" &
pid=$!
heard() { [[ -f $SDL_DISKAUDIOFILE ]] && [[ -n $(tr -d '\0' <"$SDL_DISKAUDIOFILE" | head -c 1) ]]; }
for ((tenths = 0; tenths < 1200; ++tenths)); do
  heard && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before any sound played"
    wait "$pid" || true
    pid=
    exit 1
  fi
  sleep 0.1
done
if ! heard; then
  echo "no sound after 120 s"
  exit 1
fi
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
echo "exit status $status"
exit "$status"
