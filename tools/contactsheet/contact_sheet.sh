#!/usr/bin/env bash
# Plays a first session (fresh progress, the autopilot at the controls) in a
# window under Xvfb on each phone shape, takes a screenshot at each key moment
# (splash, consent, roll, start screen, race start, each surface, a switch,
# the finish, results and popups) and lays them all out on one PNG.
#
#   tools/contactsheet/contact_sheet.sh [OUT.png] [WIDTHxHEIGHT ...]
#
# Defaults: build/release/contact-sheet.png, at 540x960 and 720x1560. The
# full-size screenshots stay beside it, in OUT-shots/WIDTHxHEIGHT/.
# FORMDASH_BUILD picks another build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${FORMDASH_BUILD:-build/release}"
out="${1:-$build/contact-sheet.png}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(540x960 720x1560)
for tool in "$build/formdash" "$build/tools/contactsheet/contactsheet"; do
    [ -x "$tool" ] || { echo "contact_sheet: $tool is missing: run make release first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "contact_sheet: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }

shots="${out%.png}-shots"
rm -rf "$shots"
mkdir -p "$shots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# The shapes play at once, each in its own virtual display and fresh progress.
pids=()
for size in "${sizes[@]}"; do
    mkdir -p "$shots/$size" "$data/$size"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1500x3200x24" "$build/formdash" --data-dir "$data/$size" \
        --seed 7 --stepped-clock --window-size "$size" --autoplay --quit-after 300 \
        --screenshot "$shots/$size/shot.png" --screenshot-moments >"$shots/$size.log" 2>&1 &
    pids+=($!)
done
folders=()
for i in "${!sizes[@]}"; do
    size="${sizes[$i]}"
    wait "${pids[$i]}" || { echo "contact_sheet: the session at $size failed:" >&2; tail -5 "$shots/$size.log" >&2; exit 1; }
    echo "$size: $(ls "$shots/$size" | wc -l) moments"
    folders+=("$shots/$size")
done
"$build/tools/contactsheet/contactsheet" --out "$out" "${folders[@]}"
