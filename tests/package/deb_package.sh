#!/usr/bin/env bash
# The Debian package: cpack builds it from this build folder, its control
# data name every library the programs need, apt accepts it on this system
# (a simulated installation, which resolves the dependencies as a real one
# does), and the unpacked programs start: the organizer creates its archive
# in a fresh program folder and the command-line program reads it.
# Arguments: the build folder. Exit code 77 (skipped) when not run as root,
# as apt's simulation of a local package wants.
set -euo pipefail
BUILD=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: the package check runs as root"
  exit 77
fi
WORK=$(mktemp -d)
PID=
cleanup() {
  [ -z "$PID" ] || kill "$PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1 \
  || { cat "$WORK/cpack.log"; fail "cpack"; }
DEB=$(ls "$WORK"/out/*.deb)

depends=$(dpkg-deb -f "$DEB" Depends)
for need in libqt6widgets6 libqt6svg6 libqt6multimedia6 libsqlite3-0 qt6-translations-l10n; do
  grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done
apt-get install --simulate -qq "$DEB" >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt refuses the package"; }

ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT"
DOC=usr/share/doc/velmora-organizer
for f in usr/bin/vkOrganizer usr/bin/velmora usr/libexec/velmora-organizer/velmora-docs \
         usr/libexec/velmora-organizer/velmora-sync \
         usr/share/applications/org.velmora.Organizer.desktop \
         usr/share/metainfo/org.velmora.Organizer.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.velmora.Organizer.svg \
         usr/share/man/man1/velmora.1.gz usr/share/man/man1/vkOrganizer.1.gz \
         $DOC/copyright $DOC/changelog.Debian.gz; do
  [ -e "$ROOT/$f" ] || fail "the package lacks /$f"
done
for helper in velmora-docs velmora-sync; do
  [ ! -e "$ROOT/usr/bin/$helper" ] || fail "$helper belongs under libexec"
done
# Every command but the sync runs without the sync's libraries.
if readelf -d "$ROOT/usr/bin/velmora" | grep -E "NEEDED.*(Network|keychain)"; then
  fail "velmora links the sync's libraries"
fi
for page in velmora vkOrganizer; do
  out=$(MANWIDTH=80 man --warnings -l "$ROOT/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) \
    || fail "man -l $page.1.gz"
  [ -z "$out" ] || fail "man warns on $page.1.gz: $out"
  MANWIDTH=80 man -l "$ROOT/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NOME" \
    || fail "$page.1.gz shows no NOME section"
done
zcat "$ROOT/$DOC/changelog.Debian.gz" | head -1 | grep -q "^velmora-organizer (" || fail "changelog"
grep -q "GPL-3" "$ROOT/$DOC/copyright" || fail "copyright names no licence"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$ROOT/usr/share/applications/org.velmora.Organizer.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$ROOT/usr/share/metainfo/org.velmora.Organizer.metainfo.xml" >"$WORK/as.log" \
    || { cat "$WORK/as.log"; fail "metainfo"; }
fi

mkdir "$WORK/program"
QT_QPA_PLATFORM=offscreen VELMORA_PROGRAM_DIR="$WORK/program" "$ROOT/usr/bin/vkOrganizer" >"$WORK/gui.log" 2>&1 &
PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/program/myarcs/vkarc.abs" ] && break
  kill -0 "$PID" 2>/dev/null || { cat "$WORK/gui.log"; fail "the organizer ended at start"; }
  sleep 0.2
done
[ -s "$WORK/program/myarcs/vkarc.abs" ] || fail "the organizer created no archive"
sleep 1
kill -0 "$PID" 2>/dev/null || { cat "$WORK/gui.log"; fail "the organizer ended at start"; }
"$ROOT/usr/bin/velmora" --workdir "$WORK/program/myarcs" --json status | grep -q '"VLset63"' \
  || fail "the command-line program does not read the organizer's archive"
# An installed program run by root with no work folder of its own writes
# into the user's data folder, never beside itself.
before=$(find "$ROOT" | sort | md5sum)
env -u VELMORA_PROGRAM_DIR HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" \
  "$ROOT/usr/bin/velmora" status >"$WORK/status.log" 2>&1 || { cat "$WORK/status.log"; fail "velmora status"; }
[ "$(find "$ROOT" | sort | md5sum)" = "$before" ] || fail "velmora status wrote beside the installed program"
[ -s "$WORK/home/data/Velmora/Velmora Organizer/myarcs/vkarc.abs" ] || fail "no archive in the user's data folder"
# The drawing commands reach velmora-docs under libexec.
env -u VELMORA_PROGRAM_DIR HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" QT_QPA_PLATFORM=offscreen \
  "$ROOT/usr/bin/velmora" print contacts --pdf "$WORK/contacts.pdf" >"$WORK/print.log" 2>&1 \
  || { cat "$WORK/print.log"; fail "velmora print"; }
[ -s "$WORK/contacts.pdf" ] || fail "velmora print wrote no PDF"
# The sync reaches velmora-sync under libexec.
env -u VELMORA_PROGRAM_DIR HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" \
  "$ROOT/usr/bin/velmora" sync status >"$WORK/sync.log" 2>&1 && fail "velmora sync status with no account"
grep -q "nessun conto di sincronizzazione" "$WORK/sync.log" || { cat "$WORK/sync.log"; fail "velmora sync status"; }
echo "package ok: $(basename "$DEB")"
