#!/usr/bin/env bash
# Fuzzes every reader of outside files with libFuzzer (Debian's clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer): delimited contacts,
# vCard, iCalendar, a theme's Fonts.txt/Colors.clr and the note import. Builds
# only the fuzz targets and the sources they need, in build-fuzz, runs each
# target for FUZZ_SECONDS (30 by default) from its seed corpus in fuzz/corpus,
# and fails on any finding (crash, leak, undefined behaviour, an input that
# takes over FUZZ_TIMEOUT seconds or more than 2 GB). Findings are left in
# build-fuzz/findings/<target>/; each one becomes a row of that reader's test
# table. The number of executions each target reached is printed at the end.
#
#   scripts/fuzz.sh [target ...]      targets: contacts_csv vcard ics theme note
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz

SECONDS_EACH="${FUZZ_SECONDS:-30}"
TIMEOUT_EACH="${FUZZ_TIMEOUT:-10}"
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(contacts_csv vcard ics theme note)

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja >/dev/null
cmake --build build-fuzz --target "${TARGETS[@]/#/fuzz_}"

export LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8 TZ=Europe/Rome QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
summary=()
for t in "${TARGETS[@]}"; do
  work="build-fuzz/corpus/$t"      # what the fuzzer found worth keeping
  findings="build-fuzz/findings/$t"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  log="build-fuzz/$t.log"
  echo "Fuzz: $t per ${SECONDS_EACH} s"
  if ! "build-fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT_EACH" -rss_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$log"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  summary+=("$t: $runs esecuzioni")
done
printf 'Fuzz: %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz: reperti in ${failed[*]} (vedi build-fuzz/findings/)" >&2
  exit 1
fi
