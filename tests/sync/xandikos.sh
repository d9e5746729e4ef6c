#!/usr/bin/env bash
# Starts (start DIR) or stops (stop DIR) a Xandikos, the second server the
# sync benchmark runs against: on 127.0.0.1, a port free at the time, with
# one calendar and one address book for the principal /user/ in DIR/root
# (each collection a git repository). DIR/url holds the address, DIR/pid the
# process. Xandikos checks no password (it leaves that to a proxy in front).
set -euo pipefail
. "$(dirname "$0")/server.sh"
what=$1
dir=$2
case "$what" in
start)
  rm -rf "$dir"
  mkdir -p "$dir/root"
  port=$(free_port)
  xandikos -d "$dir/root" -l 127.0.0.1 -p "$port" --defaults >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
  await_server Xandikos "$dir" "$port" "http://127.0.0.1:$port/"
  ;;
stop)
  stop_server "$dir"
  ;;
esac
