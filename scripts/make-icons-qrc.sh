#!/usr/bin/env bash
# How the pictures of the tool buttons were gathered: each action name maps
# to one icon of the Adwaita icon theme (package adwaita-icon-theme). The
# script copies those icons from the installed theme into
# resources/icons/adwaita/<size>/ and writes resources/icons.qrc, which embeds
# them under :/icons/<action>/<size>.png. The build uses only the copies in
# the repository; run this again (with the theme installed) after changing
# the table below, and keep resources/icons/LICENSE in step.
set -euo pipefail
THEME=${THEME:-/usr/share/icons/Adwaita}
RES="$(cd "$(dirname "$0")/../resources" && pwd)"
OUT="$RES/icons.qrc"
rm -rf "$RES/icons/adwaita"

ACTIONS=(
  add:list-add remove:list-remove delete:edit-delete modify:document-properties
  duplicate:edit-copy print:document-print preview:document-print-preview
  order:view-sort-ascending order-desc:view-sort-descending import:document-open
  export:document-save-as done:emblem-default calendar:x-office-calendar
  back:go-previous next:go-next today:go-jump first:go-first last:go-last
  up:go-up down:go-down find:edit-find search:system-search clear:edit-clear-symbolic
  attach:mail-attachment file:text-x-generic folder:folder open:document-open
  save:document-save new:document-new refresh:view-refresh pin:view-pin-symbolic
  close:window-close-symbolic minimize:window-minimize-symbolic
  maximize:window-maximize-symbolic restore:window-restore-symbolic tray:go-bottom-symbolic
  hint:dialog-information info:dialog-information question:dialog-question
  warning:dialog-warning help:help-browser manual:help-contents colour:preferences-desktop-theme
  lock:system-lock-screen contact:contact-new note:accessories-text-editor
  mail:mail-message-new web:web-browser phone:call-start alarm:appointment-soon
  appointment:appointment-new sound:audio-volume-high mute:audio-volume-muted
  stop:process-stop play:media-playback-start settings:preferences-system exit:application-exit
  undo:edit-undo redo:edit-redo cut:edit-cut copy:edit-copy paste:edit-paste
  bold:format-text-bold italic:format-text-italic underline:format-text-underline
  strike:format-text-strikethrough align-left:format-justify-left
  align-center:format-justify-center align-right:format-justify-right
  font:preferences-desktop-font image:insert-image calculator:accessories-calculator
  charmap:accessories-character-map visible:view-reveal-symbolic
  backup:document-save-as restore-archive:document-revert group:system-users
  list:view-list-symbolic card:contact-new star:starred important:emblem-important
  wrap:format-justify-fill special:open-menu-symbolic information:user-info
  message:emblem-mail deposit:emblem-package stats:accessories-dictionary
  tray0:x-office-calendar tray1:appointment-soon tray2:appointment-missed tray3:task-due tray4:appointment-new
)

{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/">'
  for pair in "${ACTIONS[@]}"; do
    action=${pair%%:*}; name=${pair#*:}
    found=0
    for size in 16x16 24x24 32x32; do
      f=$(find "$THEME/$size" \( -name "$name.png" -o -name "$name.symbolic.png" \) | sort | head -1)
      if [ -n "$f" ]; then
        copy="icons/adwaita/${size%%x*}/$(basename "$f")"
        mkdir -p "$RES/${copy%/*}"
        cp "$f" "$RES/$copy"
        echo "  <file alias=\"icons/$action/${size%%x*}.png\">$copy</file>"
        found=1
      fi
    done
    [ $found = 1 ] || echo "missing icon: $name" >&2
  done
  echo '</qresource>'
  echo '</RCC>'
} > "$OUT"
