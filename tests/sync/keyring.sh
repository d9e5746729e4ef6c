#!/usr/bin/env bash
# Starts (start DIR [PID]) or stops (stop DIR) a desktop keyring of the
# tests' own: a private D-Bus session bus and a gnome-keyring-daemon on it
# serving the Secret Service, its "login" keyring made and unlocked at
# start, its files under DIR (never the user's own keyring). DIR/bus holds
# the bus address. With PID both stop as well when that process ends (a
# test killed on its timeout leaves nothing running).
set -euo pipefail
what=$1
dir=$2
watched=${3:-}
case "$what" in
start)
  rm -rf "$dir"
  mkdir -p "$dir/home/.local/share" "$dir/home/.config" "$dir/run"
  chmod 700 "$dir/run"
  export HOME="$dir/home" XDG_DATA_HOME="$dir/home/.local/share" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_RUNTIME_DIR="$dir/run"
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$dir/bus" 4>"$dir/dbus.pid"
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$dir/bus")
  export DBUS_SESSION_BUS_ADDRESS
  printf 'portachiavi-di-prova\n' |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$dir/keyring.log" 2>&1 &
  echo $! >"$dir/keyring.pid"
  for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
      if [ -n "$watched" ]; then
        (while kill -0 "$watched" 2>/dev/null; do sleep 1; done; "$0" stop "$dir") >/dev/null 2>&1 </dev/null &
      fi
      exit 0
    fi
    sleep 0.1
  done
  echo "Il portachiavi non parte:" >&2
  cat "$dir/keyring.log" >&2
  exit 1
  ;;
stop)
  for p in keyring dbus; do
    if [ -f "$dir/$p.pid" ]; then
      kill "$(tr -d ' \n' <"$dir/$p.pid")" 2>/dev/null || true
      rm -f "$dir/$p.pid"
    fi
  done
  ;;
esac
