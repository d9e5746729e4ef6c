#!/usr/bin/env bash
# Window start-up on a large archive: the time from launching the organizer
# to the X server mapping its main window (the launch, the archive's
# opening, every start-up step and the first layout), on an archive of the
# comparison's workload, median of several launches. It runs on the X
# display given in DISPLAY, or on a private Xvfb when DISPLAY is unset.
#
#   bench/window-startup.sh BUILD_DIR [appointments (1000000)] [launches (7)]
# VELMORA_BENCH_ARCHIVE names an archive to copy instead of generating one.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
COUNT=${2:-1000000}
LAUNCHES=${3:-7}
command -v xev >/dev/null || { echo "xev (Debian package x11-utils) is needed"; exit 1; }
WORK=$(mktemp -d)
XVFB=
XEV=
APP=
cleanup() {
  for p in $APP $XEV $XVFB; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:${VELMORA_BENCH_DISPLAY:-71}
  Xvfb "$DISPLAY" -screen 0 1280x900x24 >/dev/null 2>&1 &
  XVFB=$!
  sleep 1
fi
export LC_ALL=${LC_ALL:-it_IT.UTF-8} VELMORA_PROGRAM_DIR=$WORK/program
mkdir -p "$WORK/program/myarcs"
if [ -n "${VELMORA_BENCH_ARCHIVE:-}" ]; then
  cp "$VELMORA_BENCH_ARCHIVE" "$WORK/program/myarcs/vkarc.abs"
else
  "$BUILD/bench/bench_compare" --write-archive "$WORK/program/myarcs" "$COUNT"
fi
# The first opening records the layout; the launches measure the usual one.
"$BUILD/velmora" --workdir "$WORK/program/myarcs" status >/dev/null

times=()
for _ in $(seq "$LAUNCHES"); do
  rm -f "$WORK/events"
  stdbuf -oL xev -root -event substructure >"$WORK/events" 2>/dev/null &
  XEV=$!
  sleep 0.3
  start=$(date +%s%N)
  "$BUILD/vkOrganizer" >/dev/null 2>&1 &
  APP=$!
  mapped=
  for _ in $(seq 20000); do
    if grep -q '^MapNotify' "$WORK/events"; then mapped=$(date +%s%N); break; fi
    sleep 0.001
  done
  kill "$APP" "$XEV" 2>/dev/null || true
  wait "$APP" "$XEV" 2>/dev/null || true
  APP= XEV=
  [ -n "$mapped" ] || { echo "the window was never mapped"; exit 1; }
  times+=($(( (mapped - start) / 1000000 )))
  sleep 0.5
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(sed -n "$(( (LAUNCHES + 1) / 2 ))p" <<<"$sorted")
echo "window start-up at $COUNT appointments, launch to mapped: median ${median} ms (runs: ${times[*]} ms; load $(cut -d' ' -f1-3 /proc/loadavg))"
