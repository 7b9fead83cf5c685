#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# Plays a movie in the player window under Xvfb and openbox, points at a spot of the window and
# clicks it, and saves a screenshot at each step: to see that the movie answers the mouse.
#   tools/click_shots.sh PLAYER MOVIE X Y OUTDIR    (X, Y: screen pixels; the window opens at 600x520)
# Needs xvfb, openbox, xdotool and x11-apps (xwd).
set -euo pipefail
player=$1 movie=$2 x=$3 y=$4 out=$5
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$out"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
"$player" "$movie" >"$out/player.log" 2>&1 &
pid=$!
trap 'kill $pid $wm $xvfb 2>/dev/null || true' EXIT
window=
for _ in $(seq 40); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "the player window did not appear" >&2; exit 1; }
xdotool windowsize "$window" 600 520
sleep 2
shot() { xwd -root -silent >"$out/$1.xwd" && python3 "$here/xwd_to_png.py" "$out/$1.xwd" "$out/$1.png" && rm "$out/$1.xwd"; }
shot 1-before
xdotool mousemove "$x" "$y"; sleep 1; shot 2-pointed
xdotool mousedown 1; sleep 1; shot 3-pressed
xdotool mouseup 1; sleep 1; shot 4-released
echo "screenshots in $out"
