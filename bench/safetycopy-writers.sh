#!/usr/bin/env bash
# Writers during the daily safety copy of a large archive: the organizer is
# started on an archive of the comparison's workload (offscreen), and while
# its safety copy is being written (from the moment "copie/*.part" appears)
# `velmora todo add` runs once a second, five times; each run is timed from
# launch to exit. Every write makes the copy start again from its first
# page (it never holds the archive between two steps), so the copy's time
# is counted to the moment the day's copy is in place. The organizer's
# memory is sampled before, during and after the copy: VmRSS, and its
# private share (RssAnon), and its peak since it started (VmHWM). Baseline: the
# same `velmora todo add` with no copy running, in the same run.
#
#   bench/safetycopy-writers.sh BUILD_DIR [appointments (1000000)] [writes (5)]
# VELMORA_BENCH_ARCHIVE names an archive to copy instead of generating one.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
COUNT=${2:-1000000}
WRITES=${3:-5}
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
add() {   # one `velmora todo add`, its time in ms on stdout ("failed" when it failed)
  local t0 t1
  t0=$(date +%s%N)
  if ! "$BUILD/velmora" --workdir "$ARCS" todo add "$1" >/dev/null 2>&1; then echo failed; return; fi
  t1=$(date +%s%N)
  ms "$t0" "$t1"
}
rss() { awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$APP/status"; }
anon() { awk '/^RssAnon/ { print int($2 / 1024) }' "/proc/$APP/status"; }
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
rss_before=$(rss) anon_before=$(anon)
peak=$rss_before anon_peak=$anon_before
during=()
sample() {
  local r a
  r=$(rss); a=$(anon)
  [ "$r" -gt "$peak" ] && peak=$r
  [ "$a" -gt "$anon_peak" ] && anon_peak=$a
  kill -0 "$APP" 2>/dev/null || { echo "the organizer ended during the copy"; exit 1; }
}
for n in $(seq "$WRITES"); do
  compgen -G "$ARCS/copie/vkarc-????-??-??.abs" >/dev/null && break
  during+=("$(add "Durante la copia $n")")
  sample
  sleep 1
done
for _ in $(seq 6000); do
  compgen -G "$ARCS/copie/vkarc-????-??-??.abs" >/dev/null && break
  sample
  sleep 0.05
done
copy_end=$(date +%s%N)
compgen -G "$ARCS/copie/vkarc-????-??-??.abs" >/dev/null || { echo "the safety copy never ended"; exit 1; }
sleep 2
rss_after=$(rss) anon_after=$(anon)
copy_mb=$(( $(stat -c %s "$(compgen -G "$ARCS/copie/vkarc-????-??-??.abs" | head -1)") / 1048576 ))
echo "safety copy of $COUNT appointments ($archive_mb MB, copy $copy_mb MB), ${#during[@]} writes during it: $(ms "$copy_start" "$copy_end") ms"
echo "velmora todo add during the copy: ${during[*]} ms"
echo "velmora todo add without a copy:  median $(median "${base[@]}") ms, slowest $(maximum "${base[@]}") ms (${#base[@]} runs)"
echo "organizer VmRSS: ${rss_before} MB as the copy starts, ${peak} MB at most during it, ${rss_after} MB after"
echo "organizer RssAnon (private): ${anon_before} MB, ${anon_peak} MB at most, ${anon_after} MB after"
echo "organizer peak since its start (VmHWM): $(awk '/^VmHWM/ { print int($2 / 1024) }' "/proc/$APP/status") MB"
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
