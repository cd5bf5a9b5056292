#!/usr/bin/env bash
# Time from the start of HB752 to its main window on X11, in milliseconds,
# over several runs on a private virtual X display. Set QT_XCB_GL_INTEGRATION
# to compare with an OpenGL integration loaded (xcb_glx is what the toolkit
# loads by default).
# Usage (from the source tree): xvfb-run -a tools/first-window-time.sh <program> [runs]
set -euo pipefail
program=$(realpath "$1")
runs=${2:-10}
scratch=$(mktemp -d)
trap 'cat "$scratch/log" >&2 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR=$scratch XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=xcb
cd "$scratch"
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$program" 2>>"$scratch/log" &
    pid=$!
    until xwininfo -name "HB752 v1.02 " >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "HB752 ended early:" >&2; cat "$scratch/log" >&2; exit 1; }
        sleep 0.005
    done
    echo $((($(date +%s%N) - start) / 1000000))
    kill "$pid"
    wait "$pid" || true
done | sort -n | awk '{ t[NR] = $1 } END { printf "median %d ms, min %d ms, max %d ms over %d runs\n", t[int((NR + 1) / 2)], t[1], t[NR], NR }'
