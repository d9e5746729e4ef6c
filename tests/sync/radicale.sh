#!/usr/bin/env bash
# Starts (start DIR [tls]) or stops (stop DIR) the Radicale the sync tests
# talk to: on 127.0.0.1, a port free at the time, its collections and its
# user file in DIR. DIR/url holds the address, DIR/pid the process. With
# tls it speaks HTTPS with a self-signed certificate, DIR/cert.pem. Users: "anna"
# (password "segreta-1"), "bruno" (password "segreta-2").
set -euo pipefail
. "$(dirname "$0")/server.sh"
what=$1
dir=$2
tls=${3:-}
case "$what" in
start)
  rm -rf "$dir"
  mkdir -p "$dir/collections"
  printf 'anna:segreta-1\nbruno:segreta-2\n' >"$dir/users"
  port=$(free_port)
  cat >"$dir/config" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $dir/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $dir/collections
[rights]
type = owner_only
[logging]
level = warning
CONF
  scheme=http
  if [ "$tls" = tls ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
      -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
    sed -i "s|^hosts = .*|&\nssl = True\ncertificate = $dir/cert.pem\nkey = $dir/key.pem|" "$dir/config"
    scheme=https
  fi
  radicale --config "$dir/config" >"$dir/log" 2>&1 &
  echo $! >"$dir/pid"
  await_server Radicale "$dir" "$port" "$scheme://127.0.0.1:$port/"
  ;;
stop)
  stop_server "$dir"
  ;;
esac
