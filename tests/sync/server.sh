# Shared by radicale.sh and xandikos.sh (sourced): a free loopback port, the
# wait for the started server, and its stop.

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

# await_server NAME DIR PORT URL: writes URL to DIR/url once the port
# answers, else shows DIR/log and fails.
await_server() {
  for _ in $(seq 1 100); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $3), 0.2)" 2>/dev/null; then
      echo "$4" >"$2/url"
      return 0
    fi
    sleep 0.1
  done
  echo "$1 non parte:" >&2
  cat "$2/log" >&2
  return 1
}

stop_server() {
  if [ -f "$1/pid" ]; then
    kill "$(cat "$1/pid")" 2>/dev/null || true
    rm -f "$1/pid"
  fi
}
