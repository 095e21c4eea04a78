#!/usr/bin/env bash
# The real program on the X display this runs under (xvfb-run, no window manager):
# it starts, shows its window at 686 wide with a 355-high client area below the menu,
# Ctrl+O shows the open dialog, a path typed into it and Enter open the file, and the
# caption becomes "<file> - Velmora". A screenshot of the result is saved for a person to look at.
# Usage: real-window.sh VELMORA GRAB-SCREEN FILE SCREENSHOT.png
set -euo pipefail

velmora=$1 grab=$2 file=$3 shot=$4
name=${file##*/}
step() { echo "real-window: $*"; }
fail() { echo "real-window: FAIL: $*" >&2; exit 1; }

# Qt's own file dialog, whatever desktop integration the machine has; settings in a folder of
# our own, so the program starts as it does the first time and the user's stay untouched.
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME

"$velmora" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT

step "waiting for the window"
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) || fail "no window named Velmora"

eval "$(xdotool getwindowgeometry --shell "$win")"
step "window $WIDTH x $HEIGHT"
[[ $WIDTH -eq 686 ]] || fail "window is $WIDTH wide, not 686"
# The client area is 355 high; the menu bar comes on top of it.
(( HEIGHT > 355 && HEIGHT <= 355 + 40 )) || fail "window is $HEIGHT high: no 355-high client area under a menu bar"

step "Ctrl+O"
timeout 10 xdotool windowfocus --sync "$win" || fail "cannot focus the window"
xdotool key --clearmodifiers ctrl+o
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open Elevation Map$' | head -n 1) \
    || fail "no open dialog"

step "typing $file"
timeout 10 xdotool windowfocus --sync "$dialog" || fail "cannot focus the dialog"
sleep 0.5 # the dialog puts the focus in its file name field once it has settled
xdotool type --delay 5 "$file"
xdotool key Return
if ! timeout 5 xdotool search --sync --name "^${name//./\\.} - Velmora\$" >/dev/null; then
    # A completion list may have taken the first Enter; a second one accepts the dialog.
    xdotool key Return
    timeout 15 xdotool search --sync --name "^${name//./\\.} - Velmora\$" >/dev/null \
        || fail "the caption did not become '$name - Velmora'"
fi
step "caption is '$(xdotool getwindowname "$win")'"
[[ $(xdotool getwindowname "$win") == "$name - Velmora" ]] || fail "wrong caption"

sleep 0.5 # let the window repaint after the dialog closed
"$grab" "$shot" || fail "no screenshot"
step "screenshot in $shot"
kill -0 "$pid" || fail "the program ended"
