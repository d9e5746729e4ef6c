#!/usr/bin/env bash
# scripts/check-includes.sh against small scratch trees: each tree is sound
# but for one include (or one folder), which the check must refuse by name;
# the sound tree and the repository itself pass.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-includes.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# A sound tree: a core folder, a part beside another that it may include,
# a test of one part. Its own table, so that the cases do not hang on the
# repository's.
sound_tree() {
    local t="$1"
    mkdir -p "$t/scripts" "$t/src/store" "$t/src/agenda/ui" "$t/src/printing/ui" "$t/src/shell/ui" "$t/tests/agenda/ui"
    cat >"$t/scripts/include-layers.txt" <<'TABLE'
1  core    store
5  desktop shell
6  widgets shell/ui
10 widgets agenda/ui    -> printing/ui
10 widgets printing/ui
TABLE
    printf '#pragma once\n#include <QString>\n#include <QtCore/QStringList>\n' >"$t/src/store/Archive.h"
    printf '#pragma once\n#include "store/Archive.h"\n#include <QColor>\n' >"$t/src/shell/State.h"
    printf '#pragma once\n#include "shell/State.h"\n#include <QWidget>\n' >"$t/src/shell/ui/Shell.h"
    printf '#pragma once\n#include "shell/ui/Shell.h"\n' >"$t/src/printing/ui/Report.h"
    printf '#include "printing/ui/Report.h"\n#include "store/Archive.h"\n' >"$t/src/agenda/ui/Agenda.cpp"
    printf '#include "agenda/ui/Agenda.h"\n#include "shell/ui/Shell.h"\n' >"$t/tests/agenda/ui/tst_agenda.cpp"
    : >"$t/src/agenda/ui/Agenda.h"
}

# expect NAME WANT-STATUS [MESSAGE]: runs the check on $scratch/NAME.
expect() {
    local name="$1" want="$2" message="${3:-}" out status
    out="$("$check" "$scratch/$name" 2>&1)"
    status=$?
    if [ "$want" = pass ] && [ $status -ne 0 ]; then
        echo "FAIL $name: refused a sound tree:"; echo "$out"; failures=$((failures + 1)); return
    fi
    if [ "$want" = fail ] && [ $status -eq 0 ]; then
        echo "FAIL $name: passed, expected a refusal naming: $message"; failures=$((failures + 1)); return
    fi
    if [ -n "$message" ] && ! grep -qF -- "$message" <<<"$out"; then
        echo "FAIL $name: the refusal does not say: $message"; echo "$out"; failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

sound_tree "$scratch/sound"
expect sound pass

# Same level, in a circle, though the table allowed each step.
sound_tree "$scratch/circle"
echo '10 widgets printing/ui -> agenda/ui' >>"$scratch/circle/scripts/include-layers.txt"
sed -i '/^10 widgets printing\/ui$/d' "$scratch/circle/scripts/include-layers.txt"
printf '#include "agenda/ui/Agenda.h"\n' >"$scratch/circle/src/printing/ui/Report.cpp"
expect circle fail "in a circle: "

# Same level, against the direction the table gives.
sound_tree "$scratch/beside"
printf '#include "agenda/ui/Agenda.h"\n' >"$scratch/beside/src/printing/ui/Report.cpp"
expect beside fail "printing/ui/Report.cpp:1: agenda/ui/Agenda.h is beside this folder"

# A folder the table does not place, and an include of one.
sound_tree "$scratch/unplaced"
mkdir -p "$scratch/unplaced/src/newpart"
printf '#include "store/Archive.h"\n' >"$scratch/unplaced/src/newpart/New.cpp"
expect unplaced fail "the folder newpart has no place"
sound_tree "$scratch/unplaced-include"
printf '#include "newpart/New.h"\n' >>"$scratch/unplaced-include/src/agenda/ui/Agenda.cpp"
expect unplaced-include fail "newpart/New.h is in newpart, which has no place"

# Upwards.
sound_tree "$scratch/up"
printf '#include "shell/ui/Shell.h"\n' >>"$scratch/up/src/store/Archive.h"
expect up fail "store/Archive.h:4: shell/ui/Shell.h is above this file's level"

# Qt graphics and database headers in the core, in each include form; widgets
# in the desktop.
for form in '<QPixmap>' '<QtGui/QPixmap>' '"QPixmap"' '<QtGui>' '<QSqlQuery>'; do
    name="core-$(tr -dc 'A-Za-z' <<<"$form")"
    sound_tree "$scratch/$name"
    printf '#include %s\n' "$form" >>"$scratch/$name/src/store/Archive.h"
    expect "$name" fail "; the core links QtCore alone"
done
# A core folder that speaks HTTP: QtNetwork and what the core may include,
# no graphics; the core includes it.
for case in 'network <QNetworkReply> pass' 'network-gui <QPixmap> fail'; do
    read -r name form want <<<"$case"
    sound_tree "$scratch/$name"
    mkdir -p "$scratch/$name/src/sync"
    echo '2  core+network sync' >>"$scratch/$name/scripts/include-layers.txt"
    printf '#pragma once\n#include "store/Archive.h"\n#include %s\n' "$form" >"$scratch/$name/src/sync/Dav.h"
    printf '#include "sync/Dav.h"\n' >>"$scratch/$name/src/agenda/ui/Agenda.cpp"
    if [ "$want" = pass ]; then expect "$name" pass; else
        expect "$name" fail "is a header of QtGui; this core folder links QtCore and QtNetwork alone"; fi
done
sound_tree "$scratch/desktop-widgets"
printf '#include <QtWidgets/QLabel>\n' >>"$scratch/desktop-widgets/src/shell/State.h"
expect desktop-widgets fail "QtWidgets/QLabel is a header of QtWidgets; the desktop logic has no widgets"

# A test that reaches into another part's widgets.
sound_tree "$scratch/test-reach"
mkdir -p "$scratch/test-reach/tests/printing/ui"
printf '#include "agenda/ui/Agenda.h"\n' >"$scratch/test-reach/tests/printing/ui/tst_report.cpp"
expect test-reach fail "agenda/ui/Agenda.h is inside another part"

# The repository as it is.
if out="$("$check" 2>&1)"; then echo "ok   repository"; else
    echo "FAIL repository:"; echo "$out"; failures=$((failures + 1)); fi

[ $failures -eq 0 ]
