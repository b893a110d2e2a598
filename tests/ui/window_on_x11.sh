#!/usr/bin/env bash
# The window as a user meets it on an X server with a window manager: title
# bars that read exactly the captions, windows centred by their outer frame,
# the keyboard back in the main window after a file dialog closed by Enter,
# and nothing written under the home folder.
# Usage: window_on_x11.sh PATH-TO-ravelpin
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    xvfb-run -a -s "-screen 0 800x700x24" "$0" --inside "$(realpath "$1")" "$scratch"
    exit
fi
program=$2
scratch=$3
mkdir -p "$scratch/home" "$scratch/wm" "$scratch/work" "$scratch/runtime"
chmod 700 "$scratch/runtime"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The window manager keeps its own files out of the program's home.
HOME="$scratch/wm" openbox >/dev/null 2>&1 &
sleep 0.5

# The visible window whose title is exactly $1, after waiting for it.
window() {
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Waits until no visible window is titled exactly $1; fails after 5 s.
closed() {
    local id
    for _ in $(seq 50); do
        local open=0
        for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && open=1
        done
        [ "$open" -eq 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# Checks that window $2 (titled $1) is centred on the screen by its frame,
# once the window manager has framed it and the program has seen the frame:
# the frame it reports is waited for first, then the program's move to it.
centred() {
    local title=$1 id=$2 x y w h left right top bottom outerW outerH wantX wantY
    for _ in $(seq 100); do
        xprop -id "$id" _NET_FRAME_EXTENTS | grep -q = && break
        sleep 0.1
    done
    for _ in $(seq 100); do
        eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print "x=" $4}
            /Absolute upper-left Y/{print "y=" $4} /Width:/{print "w=" $2} /Height:/{print "h=" $2}')"
        read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | tr -d ',' |
            awk '{print $3, $4, $5, $6}')
        outerW=$((w + left + right)) outerH=$((h + top + bottom))
        wantX=$(((800 - outerW) / 2)) wantY=$(((700 - outerH) / 2))
        [ $((x - left)) -eq "$wantX" ] && [ $((y - top)) -eq "$wantY" ] && return 0
        sleep 0.1
    done
    fail "$title: frame at $((x - left)),$((y - top)), centred would be $wantX,$wantY"
}

# A desktop gives the program a session bus, as dbus-run-session does here.
# Without one, D-Bus would start its own on the program's first call and note
# it under the home folder (with dbus-x11 installed), as if the program had
# written there.
cd "$scratch/work"
printf 'image' >source.bin
head -c 32768 /dev/zero >tmp.001
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=xcb dbus-run-session -- "$program" >/dev/null 2>&1 &
pid=$!

caption="Change l'adressage d'une memoire."
if main=$(window "$caption"); then
    centred "$caption" "$main"
else
    fail "no window titled exactly \"$caption\": $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
fi

xdotool key --clearmodifiers alt+a p
if about=$(window "A propos de..."); then
    centred "A propos de..." "$about"
    xdotool key --clearmodifiers alt+F4
    closed "A propos de..." || fail "Alt+F4 did not close the about box"
else
    fail "no window titled exactly \"A propos de...\""
fi

# The default source names a folder: the check failure box.
xdotool key --clearmodifiers alt+f c
if box=$(window "Erreur"); then
    xdotool key Return
    closed "Erreur" || fail "Enter did not close the box"
else
    fail "no box titled exactly \"Erreur\""
fi

# The intermediate file as source: "Erreur E/S 32.", the narrowest box there
# is, must still be wide enough for its title bar to read "Ravelpin" whole
# beside the window manager's buttons.
xdotool key Tab ctrl+a
xdotool type tmp.001
xdotool key --clearmodifiers alt+f c
if box=$(window "Ravelpin"); then
    width=$(xwininfo -id "$box" | awk '/Width:/{print $2}')
    [ "$width" -ge 200 ] || fail "the box \"Erreur E/S 32.\" is only $width pixels wide"
    xdotool key Return
    closed "Ravelpin" || fail "Enter did not close the box"
else
    fail "no box titled exactly \"Ravelpin\" for a failed run"
fi
xdotool key shift+Tab

# From Mem, four Tabs reach the folder button of the source row.
for _ in 1 2 3 4; do xdotool key Tab; done
xdotool key space
if dialog=$(window "Ouvrir"); then
    sleep 0.3
    xdotool type --delay 20 "$scratch/work/source.bin"
    sleep 0.3
    xdotool key Return
    closed "Ouvrir" || fail "the open dialog stayed open after Enter"
    sleep 0.3
    # The keyboard is back on the folder button: Space opens the dialog again.
    xdotool key space
    if again=$(window "Ouvrir"); then
        xdotool key Escape
        closed "Ouvrir" || fail "Escape did not close the dialog"
    else
        fail "the keyboard did not come back to the main window after the dialog"
    fi
else
    fail "no open dialog titled \"Ouvrir\" (Qt's French texts)"
fi

xdotool key --clearmodifiers alt+f q
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    fail "Fichier > Quitter did not end the program"
    kill "$pid"
fi
wait "$pid" || fail "the program ended with status $?"

written=$(cd "$scratch/home" && find . -mindepth 1 | tr '\n' ' ')
[ -z "$written" ] || fail "written under the home folder: $written"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "window on X11: 1 passed, 0 failed"
