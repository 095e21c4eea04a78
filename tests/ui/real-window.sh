#!/usr/bin/env bash
# The real program on the X display this runs under (xvfb-run, no window manager), twice:
# 1. `velmora FILE`: the window appears with the caption "<file> - Velmora" and shows the map
#    that velmora-render draws for the file, then the profile in the Profile panel below.
# 2. `velmora -- -dash.raw`: a file whose name begins with "-" opens.
# 3. `velmora`: the window appears as "Velmora" at 686 wide with a client area below the menu
#    355 high for the controls and status bar plus 280 for the Profile panel; Ctrl+O shows the
#    open dialog, a path typed into it and Enter open the file, and
#    the caption and the map follow; resized, the window gives the room it gains to the chart;
#    zoomed in, it shows the map in pixel blocks.
# Every wait polls for what it waits for, up to a deadline. Screenshots are saved for a person
# to look at.
# Usage: real-window.sh VELMORA VELMORA-RENDER GRAB-SCREEN FILE SCREENSHOT.png
set -euo pipefail

velmora=$1 render=$2 grab=$3 file=$4 shot=$5
name=${file##*/}
caption="$name - Velmora"
step() { echo "real-window: $*"; }
fail() { echo "real-window: FAIL: $*" >&2; exit 1; }

# Qt's own file dialog, whatever desktop integration the machine has; settings in a folder of
# our own, so the program starts as it does the first time and the user's stay untouched.
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
pid=
stop() {
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}
trap 'stop; rm -rf "$work"' EXIT

"$render" "$file" --map "$work/map.png" >/dev/null || fail "velmora-render cannot draw $file"
# The client area at start-up: the controls' 336, the Profile panel's 280 and the status bar's 19.
client=$((355 + 280))

# Prints the id of the visible window whose name is exactly $1, once there is one.
window_named() {
    local pattern=${1//./\\.}
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^${pattern//[/\\[}\$" | head -n 1
}

# Polls the screen until the window $1 shows the expected map in its map view, then keeps the
# screenshot in $2. The map view sits 16 pixels right of the window's left edge and 40 below
# the menu bar, which takes what the window has above its client area.
# With a third argument the map is expected at that zoom, below a menu bar of $4 pixels.
shows_the_map() {
    local win=$1 out=$2 zoom=${3:-1} deadline=$((SECONDS + 20))
    eval "$(xdotool getwindowgeometry --shell "$win")"
    local x=$((X + 16)) y=$((Y + ${4:-$((HEIGHT - client))} + 40))
    until "$grab" "$out" "$x" "$y" "$work/map.png" "$zoom" 2>"$work/grab.err"; do
        ((SECONDS < deadline)) || fail "the window does not show the map of $name: $(cat "$work/grab.err")"
    done
}

# Polls the screen until the Profile panel of window $1, below the controls' 336 rows and above
# the 19-row status bar, draws the profile's colour, then keeps the screenshot in $2.
shows_the_chart() {
    local win=$1 out=$2 deadline=$((SECONDS + 20))
    eval "$(xdotool getwindowgeometry --shell "$win")"
    local top=$((Y + HEIGHT - client + 336))
    until "$grab" "$out" --colour aa1e1e "$X" "$top" "$WIDTH" $((client - 336 - 19)) 2>"$work/grab.err"; do
        ((SECONDS < deadline)) || fail "the Profile panel shows no profile of $name: $(cat "$work/grab.err")"
    done
}

step "velmora $file"
"$velmora" "$file" &
pid=$!
win=$(window_named "$caption") || fail "no window named '$caption'"
shows_the_map "$win" "${shot%.png}-argument.png"
step "caption '$caption' and the map, screenshot in ${shot%.png}-argument.png"
shows_the_chart "$win" "${shot%.png}-chart.png"
step "the profile in the Profile panel, screenshot in ${shot%.png}-chart.png"
kill -0 "$pid" || fail "the program ended"
stop

# A file whose name begins with "-" opens after "--".
step "velmora -- -dash.raw"
head -c 66049 /dev/urandom >"$work/-dash.raw"
(cd "$work" && exec "$velmora" -- -dash.raw) &
pid=$!
window_named "-dash.raw - Velmora" >/dev/null || fail "no window named '-dash.raw - Velmora'"
kill -0 "$pid" || fail "the program ended"
stop

step "velmora"
"$velmora" &
pid=$!
win=$(window_named Velmora) || fail "no window named Velmora"
eval "$(xdotool getwindowgeometry --shell "$win")"
step "window $WIDTH x $HEIGHT"
[[ $WIDTH -eq 686 ]] || fail "window is $WIDTH wide, not 686"
# The menu bar comes on top of the client area.
((HEIGHT > client && HEIGHT <= client + 40)) || fail "window is $HEIGHT high: no $client-high client area under a menu bar"

step "Ctrl+O"
timeout 10 xdotool windowfocus --sync "$win" || fail "cannot focus the window"
xdotool key --clearmodifiers ctrl+o
dialog=$(window_named "Open Elevation Map") || fail "no open dialog"

# The dialog may take keys before its file name field has the focus; each try empties the
# field, types the path and presses Enter, and then waits for the caption.
for try in 1 2 3 4 5; do
    step "typing $file (try $try)"
    timeout 10 xdotool windowfocus --sync "$dialog" 2>/dev/null || break
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 5 "$file"
    xdotool key Return
    window_named "$caption" 3 >/dev/null && break
done
window_named "$caption" 1 >/dev/null || fail "the caption did not become '$caption'"
[[ $(xdotool getwindowname "$win") == "$caption" ]] || fail "wrong caption '$(xdotool getwindowname "$win")'"
step "caption is '$caption'"

shows_the_map "$win" "$shot"
step "the map is shown, screenshot in $shot"
kill -0 "$pid" || fail "the program ended"

# A larger window: the controls stay where they were and the Profile chart fills the room, so
# its profile reaches into the columns the window gained.
menu=$((HEIGHT - client))
step "resized to 1000 x 740"
timeout 10 xdotool windowsize --sync "$win" 1000 740 || fail "cannot resize the window"
shows_the_map "$win" "${shot%.png}-resized.png" 1 "$menu"
deadline=$((SECONDS + 20))
eval "$(xdotool getwindowgeometry --shell "$win")"
((WIDTH == 1000)) || fail "the window is $WIDTH wide after the resize, not 1000"
panel=$((Y + menu + 336))
until "$grab" "${shot%.png}-resized.png" --colour aa1e1e $((X + 700)) "$panel" 250 $((Y + HEIGHT - 19 - panel)) \
    2>"$work/grab.err"; do
    ((SECONDS < deadline)) || fail "the Profile chart does not fill the resized window: $(cat "$work/grab.err")"
done
step "the chart fills the resized window, screenshot in ${shot%.png}-resized.png"

# View > Zoom In: the map view shows each pixel as a 2 x 2 block.
step "Ctrl+= (zoom in)"
timeout 10 xdotool windowfocus --sync "$win" || fail "cannot focus the window"
xdotool key --clearmodifiers ctrl+equal
shows_the_map "$win" "${shot%.png}-zoom2.png" 2 "$menu"
step "the map at 2x, screenshot in ${shot%.png}-zoom2.png"
kill -0 "$pid" || fail "the program ended"
