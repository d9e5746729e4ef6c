#!/usr/bin/env bash
# Fails when a file of src/ includes a header from above its own level, or
# a section's or service's header from outside its own folder and app/, or
# when the core (what the command line links: QtCore and QtSql alone)
# includes logic that needs the graphics libraries.
# Levels, lowest first (README, "Layout"):
#   0 platform  1 store  2 agenda
#   3 reminders tools interchange contacts notes todo printing sync
#   4 appearance and every */gui (logic on QtGui or QtNetwork)
#   5 platform/ui   6 shell   7 the parts' widgets (every other */ui)   8 app cli
# The core: levels 0-3, app/ and cli/ outside their ui/ and docs/ folders.
set -euo pipefail
cd "$(dirname "$0")/../src"
grep -rHn '^#include "' --include='*.h' --include='*.cpp' . | sed 's#^\./##' | awk -F: '
function level(p) {
    if (p ~ /^platform\/ui\//) return 5
    if (p ~ /^shell\//) return 6
    if (p ~ /^(app|cli)\//) return 8
    if (p ~ /\/ui\//) return 7
    if (p ~ /^appearance\// || p ~ /\/gui\//) return 4
    if (p ~ /^platform\//) return 0
    if (p ~ /^store\//) return 1
    if (p ~ /^agenda\//) return 2
    return 3
}
function core(p) { return p !~ /\/(ui|gui)\// && p !~ /^(appearance|shell|cli\/docs)\// }
function folder(p) { sub(/\/[^\/]*$/, "", p); return p }
{
    file = $1; match($3, /"[^"]+"/); inc = substr($3, RSTART + 1, RLENGTH - 2)
    if (inc !~ /\//) next
    if (level(inc) > level(file)) { printf "%s:%s: %s is above this file'\''s level\n", file, $2, inc; bad = 1 }
    else if (core(file) && !core(inc)) { printf "%s:%s: %s needs the graphics libraries, the core does without\n", file, $2, inc; bad = 1 }
    else if (inc ~ /\/ui\/[^\/]*(Section|Part)\.h$/ && inc !~ /^shell\// && folder(inc) != folder(file) && file !~ /^app\//) {
        printf "%s:%s: %s is a part of its own; reach it through the shell\n", file, $2, inc; bad = 1 }
}
END { exit bad }'
