#!/usr/bin/env bash
# Fails when an include breaks the order of scripts/include-layers.txt:
#  - a file includes from a folder above its own level, or from a folder of
#    its own level that its line does not name;
#  - folders include each other in a circle;
#  - a file sits in a folder the table does not place (a new folder is
#    placed there first);
#  - a core file includes a Qt header outside QtCore, or a desktop
#    file a QtWidgets header, in any form (<QWidget>, <QtWidgets/QWidget>,
#    "QWidget", <QtWidgets>);
#  - a part includes another part's section or service (*Section.h,
#    *Part.h): it reaches them through its shell;
#  - a test or benchmark reaches into the window's frame (app/ui other than
#    MainWindow.h) or into a part its folder may not include.
# Usage: check-includes.sh [ROOT]   (ROOT holds src/, tests/, bench/, fuzz/;
# the repository by default). The table is ROOT/scripts/include-layers.txt,
# or the one beside this script.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "${1:-$here/..}" && pwd)"
table="$root/scripts/include-layers.txt"
[ -f "$table" ] || table="$here/include-layers.txt"

# The Qt headers by module: "name module" lines, for the include forms that
# do not name their module.
qtinc="$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)"
[ -d "$qtinc" ] || qtinc="$(ls -d /usr/include/*/qt6 /usr/include/qt6 2>/dev/null | head -n1 || true)"
qtmap="$(mktemp)"
edges="$(mktemp)"
trap 'rm -f "$qtmap" "$edges"' EXIT
if [ -n "$qtinc" ] && [ -d "$qtinc" ]; then
    for d in "$qtinc"/Qt*/; do
        m="$(basename "$d")"
        echo "$m $m"
        find "$d" -maxdepth 1 -type f -printf "%f $m\n"
    done >"$qtmap"
else
    echo "check-includes: Qt headers not found; only <QtModule/...> forms are checked" >&2
fi

cd "$root"
files() {
    for t in src tests bench fuzz; do
        [ -d "$t" ] && find "$t" -type f \( -name '*.h' -o -name '*.cpp' \)
    done
    return 0
}
status=0
files | sort | xargs -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null \
  | awk -v tablefile="$table" -v qtmap="$qtmap" -v edges="$edges" '
BEGIN {
    while ((getline line < tablefile) > 0) {
        sub(/#.*/, "", line)
        n = split(line, f, /[ \t]+/)
        if (n == 0 || (n == 1 && f[1] == "")) continue
        i = (f[1] == "") ? 2 : 1
        if (f[i] == "tests") {
            for (j = i + 3; j <= n; j++) if (f[j] != "") drives[f[i + 1], f[j]] = 1
            continue
        }
        lvl = f[i]; lib = f[i + 1]; dir = f[i + 2]
        level[dir] = lvl + 0; library[dir] = lib
        if (f[i + 3] == "->")
            for (j = i + 4; j <= n; j++) if (f[j] != "") beside[dir, f[j]] = 1
    }
    while ((getline line < qtmap) > 0) {
        split(line, q, " ")
        if (!(q[1] in qtmod)) qtmod[q[1]] = q[2]
    }
    rank["core"] = 1; rank["core+network"] = 1; rank["desktop"] = 2; rank["widgets"] = 3
}
function say(msg) { printf "%s:%s: %s\n", file, ln, msg; bad = 1 }
function dirof(p) { if (p !~ /\//) return ""; sub(/\/[^\/]*$/, "", p); return p }
# The folder whose line a file follows.
function home(p,   d) {
    d = dirof(p)
    if (p ~ /^src\//) return substr(d, 5)
    if (p ~ /^tests\/support\//) return "tests/support"
    if (p ~ /^tests\//) return substr(d, 7)
    if (p ~ /^bench\//) return "bench"
    if (p ~ /^fuzz\//) return "fuzz"
    return d
}
# The module of a Qt header named in an include ("" when it is none).
function qtmodule(name,   m) {
    if (name ~ /^Qt[A-Za-z]+\//) { m = name; sub(/\/.*/, "", m); return m }
    if (name in qtmod) return qtmod[name]
    return ""
}
# Tests and benchmarks use the logic of any folder; of the widgets, those of
# their own part, of the folders their part may include, of the parts their
# "tests" line names, and the window (MainWindow.h) as their shell.
function checktest(   part, t) {
    if (to !~ /(^|\/)ui$/ || to ~ /^(shell|platform)\/ui$/) return
    if (from == "bench" || from == "tests/support" || from ~ /^app(\/|$)/) {
        if (to == "app/ui" && inc != "app/ui/MainWindow.h")
            say(inc " belongs to the frame of the window; reach it through the window (MainWindow.h)")
        return
    }
    if (inc == "app/ui/MainWindow.h") return
    part = from; sub(/\/.*/, "", part)
    t = part "/ui"
    if (to == t || ((t, to) in beside) || ((part, to) in drives)) return
    if (to == "app/ui")
        say(inc " belongs to the frame of the window; reach it through the window (MainWindow.h)")
    else
        say(inc " is inside another part; drive it through the shell, or name it on the \"tests " part "\" line of scripts/include-layers.txt")
}
{
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    ln = rest; sub(/:.*/, "", ln)
    text = substr(rest, length(ln) + 2)
    from = home(file)
    tested = (file !~ /^src\//)
    if (!(from in level)) {
        if (!(from in unplaced)) {
            unplaced[from] = 1
            printf "%s: the folder %s has no place in %s; add its line there\n", file, from, "scripts/include-layers.txt"
            bad = 1
        }
        next
    }
    quoted = (text ~ /"/)
    if (quoted) { match(text, /"[^"]+"/); inc = substr(text, RSTART + 1, RLENGTH - 2) }
    else { match(text, /<[^>]+>/); inc = substr(text, RSTART + 1, RLENGTH - 2) }

    # Qt headers: the core links QtCore alone, the desktop no widgets.
    mod = qtmodule(inc)
    if (mod != "" && !tested) {
        if (library[from] == "core" && mod != "QtCore")
            say(inc " is a header of " mod "; the core links QtCore alone")
        else if (library[from] == "core+network" && mod != "QtCore" && mod != "QtNetwork")
            say(inc " is a header of " mod "; this core folder links QtCore and QtNetwork alone")
        else if (library[from] == "desktop" && mod ~ /Widgets$/)
            say(inc " is a header of " mod "; the desktop logic has no widgets")
    }
    if (!quoted || inc !~ /\// || inc ~ /^\.\.?\//) next

    to = dirof(inc)
    if (!(to in level)) { say(inc " is in " to ", which has no place in scripts/include-layers.txt"); next }
    if (to == from) next
    if (tested) { checktest(); next }
    if (level[to] > level[from])
        say(inc " is above this file'\''s level (" to " " level[to] ", " from " " level[from] ")")
    else if (level[to] == level[from] && !((from, to) in beside) && from !~ "^" to "/")
        say(inc " is beside this folder; scripts/include-layers.txt lets " from " include no " to)
    else if (rank[library[to]] > rank[library[from]])
        say(inc " needs " library[to] " libraries; " from " is " library[from])
    else if (inc ~ /\/ui\/[^\/]*(Section|Part)\.h$/ && to !~ /^shell\// && from !~ /^app\//)
        say(inc " is a part of its own; reach it through the shell")
    print from, to > edges
}
END { exit bad }' || status=1

# Folders of the product including each other in a circle (tsort names the
# folders of each circle it meets).
if ! loops="$(sort -u "$edges" | tsort 2>&1 >/dev/null)"; then
    echo "$loops" | awk '
        /input contains a loop/ { if (c != "") print "folders include each other in a circle: " c; c = ""; next }
        { sub(/^tsort: /, ""); c = (c == "") ? $0 : c " -> " $0 }
        END { if (c != "") print "folders include each other in a circle: " c }'
    status=1
fi
exit $status
