#!/usr/bin/env bash
# How the pictures of the tool buttons were gathered: each action name maps
# to one icon name, looked up first in the full-colour Tango icon theme
# (package tango-icon-theme), so that an enabled button reads as enabled
# (Qt draws the disabled look from it only while the button is disabled),
# then in the Adwaita icon theme (package adwaita-icon-theme); an entry
# "action:name:Adwaita" prefers Adwaita for that one. The script copies the
# icons from the installed themes into resources/icons/<theme>/<size>/ and
# writes resources/icons.qrc, which embeds them under
# :/icons/<action>/<size>.png. The build uses only the copies in the
# repository; run this again (with both themes installed) after changing the
# table below, and keep resources/icons/LICENSE in step.
set -euo pipefail
RES="$(cd "$(dirname "$0")/../resources" && pwd)"
OUT="$RES/icons.qrc"
rm -rf "$RES/icons/adwaita" "$RES/icons/tango"

ACTIONS=(
  add:list-add remove:list-remove delete:edit-delete:Adwaita modify:document-properties
  duplicate:edit-copy print:document-print preview:document-print-preview
  order:view-sort-ascending order-desc:view-sort-descending import:document-open
  export:document-save-as done:emblem-default:Adwaita calendar:x-office-calendar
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
  message:emblem-mail deposit:emblem-package
  tray0:x-office-calendar tray1:appointment-soon tray2:appointment-missed tray3:task-due tray4:appointment-new
)

{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/">'
  for entry in "${ACTIONS[@]}"; do
    IFS=: read -r action name first <<<"$entry"
    if [ "${first:-}" = Adwaita ]; then themes=(Adwaita Tango); else themes=(Tango Adwaita); fi
    found=0
    for size in 16x16 24x24 32x32; do
      for theme in "${themes[@]}"; do
        f=$(find "/usr/share/icons/$theme/$size" \( -name "$name.png" -o -name "$name.symbolic.png" \) 2>/dev/null | sort | head -1)
        if [ -n "$f" ]; then
          dir=$(echo "$theme" | tr '[:upper:]' '[:lower:]')
          copy="icons/$dir/${size%%x*}/$(basename "$f")"
          mkdir -p "$RES/${copy%/*}"
          cp -L "$f" "$RES/$copy"
          echo "  <file alias=\"icons/$action/${size%%x*}.png\">$copy</file>"
          found=1
          break
        fi
      done
    done
    [ $found = 1 ] || echo "missing icon: $name" >&2
  done
  echo '</qresource>'
  echo '</RCC>'
} > "$OUT"
