#!/usr/bin/env bash
# The organizer's memory on a large archive: resident memory once the
# window is mapped, its peak, and what stays once the daily safety copy
# (written a few seconds after the start) is done, with the anonymous part
# (heap) apart from the mapped archive. It runs on the X display given in
# DISPLAY, or on a private Xvfb when DISPLAY is unset.
#
#   bench/organizer-memory.sh BUILD_DIR [appointments (1000000)] [seconds after the copy (10)]
# VELMORA_BENCH_ARCHIVE names an archive to copy instead of generating one.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
COUNT=${2:-1000000}
SETTLE=${3:-10}
WORK=$(mktemp -d)
XVFB=
APP=
cleanup() {
  for p in $APP $XVFB; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:${VELMORA_BENCH_DISPLAY:-72}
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
"$BUILD/velmora" --workdir "$WORK/program/myarcs" status >/dev/null

kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$APP/status" 2>/dev/null || echo 0; }
"$BUILD/vkOrganizer" >/dev/null 2>&1 &
APP=$!
started=$(kb VmRSS)
copied=
for _ in $(seq 1200); do
  sleep 0.1
  if [ -z "$copied" ] && ls "$WORK/program/myarcs/copie/"vkarc-*.abs >/dev/null 2>&1; then
    copied=$(date +%s)
  fi
  [ -n "$copied" ] && [ $(( $(date +%s) - copied )) -ge "$SETTLE" ] && break
  [ "$started" = 0 ] && started=$(kb VmRSS)
done
[ -n "$copied" ] || { echo "no safety copy was written"; exit 1; }
echo "archive: $(du -m "$WORK/program/myarcs/vkarc.abs" | cut -f1) MB, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "resident at start: $(( started / 1024 )) MB"
echo "peak: $(( $(kb VmHWM) / 1024 )) MB"
echo "resident ${SETTLE} s after the safety copy: $(( $(kb VmRSS) / 1024 )) MB (anonymous $(( $(kb RssAnon) / 1024 )) MB, file $(( $(kb RssFile) / 1024 )) MB)"
