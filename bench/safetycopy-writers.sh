#!/usr/bin/env bash
# Writers during the daily safety copy of a large archive: the organizer is
# started on an archive of the comparison's workload (offscreen), and while
# its safety copy is being written (from the moment "copie/*.part" appears
# to the moment the day's copy is in place) `velmora todo add` runs again
# and again; each run is timed from launch to exit. The organizer's memory
# (VmRSS) is sampled before, during and after the copy. Baseline: the same
# `velmora todo add` with no copy running, in the same run.
#
#   bench/safetycopy-writers.sh BUILD_DIR [appointments (1000000)]
# VELMORA_BENCH_ARCHIVE names an archive to copy instead of generating one.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
COUNT=${2:-1000000}
WORK=$(mktemp -d)
APP=
cleanup() {
  if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; wait "$APP" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
export LC_ALL=${LC_ALL:-it_IT.UTF-8} QT_QPA_PLATFORM=offscreen VELMORA_PROGRAM_DIR=$WORK/program
ARCS=$WORK/program/myarcs
mkdir -p "$ARCS"
if [ -n "${VELMORA_BENCH_ARCHIVE:-}" ]; then
  cp "$VELMORA_BENCH_ARCHIVE" "$ARCS/vkarc.abs"
else
  "$BUILD/bench/bench_compare" --write-archive "$ARCS" "$COUNT" >/dev/null
fi
"$BUILD/velmora" --workdir "$ARCS" status >/dev/null
archive_mb=$(( $(stat -c %s "$ARCS/vkarc.abs") / 1048576 ))

ms() { echo $(( ($2 - $1) / 1000000 )); }
add() {   # one `velmora todo add`, its time in ms on stdout
  local t0 t1
  t0=$(date +%s%N)
  "$BUILD/velmora" --workdir "$ARCS" todo add "$1" >/dev/null
  t1=$(date +%s%N)
  ms "$t0" "$t1"
}
rss() { awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$APP/status"; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
maximum() { printf '%s\n' "$@" | sort -n | tail -1; }

base=()
for i in $(seq 9); do base+=("$(add "Senza copia $i")"); done

"$BUILD/vkOrganizer" >/dev/null 2>&1 &
APP=$!
for _ in $(seq 1200); do
  compgen -G "$ARCS/copie/*.part" >/dev/null && break
  sleep 0.02
done
compgen -G "$ARCS/copie/*.part" >/dev/null || { echo "the safety copy never started"; exit 1; }
copy_start=$(date +%s%N)
rss_before=$(rss)
peak=$rss_before
during=()
n=0
while ! compgen -G "$ARCS/copie/vkarc-????-??-??.abs" >/dev/null; do
  n=$((n + 1))
  during+=("$(add "Durante la copia $n")")
  r=$(rss); [ "$r" -gt "$peak" ] && peak=$r
  kill -0 "$APP" 2>/dev/null || { echo "the organizer ended during the copy"; exit 1; }
done
copy_end=$(date +%s%N)
sleep 2
rss_after=$(rss)
copy_mb=$(( $(stat -c %s "$(compgen -G "$ARCS/copie/vkarc-????-??-??.abs" | head -1)") / 1048576 ))
echo "safety copy of $COUNT appointments ($archive_mb MB, copy $copy_mb MB): $(ms "$copy_start" "$copy_end") ms"
echo "velmora todo add during the copy: ${#during[@]} runs, median $(median "${during[@]}") ms, slowest $(maximum "${during[@]}") ms"
echo "velmora todo add without a copy:  ${#base[@]} runs, median $(median "${base[@]}") ms, slowest $(maximum "${base[@]}") ms"
echo "organizer memory (VmRSS): ${rss_before} MB as the copy starts, ${peak} MB at most during it, ${rss_after} MB after"
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
