#!/usr/bin/env bash
# Starts (start DIR) or stops (stop DIR) a Xandikos, the second server the
# sync benchmark runs against: on 127.0.0.1, a port free at the time, with
# one calendar and one address book for the principal /user/ in DIR/root
# (each collection a git repository). DIR/url holds the address, DIR/pid the
# process. Xandikos checks no password (it leaves that to a proxy in front).
set -euo pipefail
what=$1
dir=$2
case "$what" in
start)
  rm -rf "$dir"
  mkdir -p "$dir/root"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
  xandikos -d "$dir/root" -l 127.0.0.1 -p "$port" --defaults >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
  for _ in $(seq 1 100); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null; then
      echo "http://127.0.0.1:$port/" >"$dir/url"
      exit 0
    fi
    sleep 0.1
  done
  echo "Xandikos non parte:" >&2
  cat "$dir/log" >&2
  exit 1
  ;;
stop)
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
  ;;
esac
