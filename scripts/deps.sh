#!/usr/bin/env bash
# Installs from Debian's packages what building, running and testing need,
# only when something is missing. "scripts/deps.sh fuzz" adds what the fuzz
# targets need (clang with libFuzzer and the sanitizer runtimes).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  libsqlite3-dev qt6-qpa-plugins libgl-dev
  qt6-translations-l10n locales xvfb xauth
  dpkg-dev desktop-file-utils appstream man-db
  libical-dev tzdata calcurse remind
  poppler-utils fonts-liberation2
  qtkeychain-qt6-dev radicale xandikos python3-caldav openssl gnome-keyring dbus-daemon
)
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installazione dei pacchetti mancanti: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Tests run with Italian regional settings; one runs the command line under
# German and American English as well (the archive must read the same).
for loc in it_IT de_DE en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
    if [ -f /etc/locale.gen ]; then
      $SUDO sed -i "s/^# *\(${loc}.UTF-8 UTF-8\)/\1/" /etc/locale.gen
      grep -q "^${loc}.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
      regenerate=1
    fi
  fi
done
if [ -n "${regenerate:-}" ]; then
  $SUDO locale-gen >/dev/null
fi
