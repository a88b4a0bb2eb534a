#!/usr/bin/env bash
# Takes the pictures of the window that README.md and docs/ show, again: builds if needed, then runs the window's
# screen tour on a virtual display with the window at 1024 x 700 and keeps its views in docs/images as small
# 8-bit PNGs. The tour shows the fixed folder /tmp/orvane-tour, so a second run writes the same bytes; it draws
# with the DejaVu fonts that scripts/install-deps.sh installs and no other font of the machine
# (scripts/screenshots-fonts.conf), so any machine set up by the README writes the same bytes too.
#   scripts/screenshots.sh [WIDTHxHEIGHT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
size="${1:-1024x700}"
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"

shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
# The tour's views, as the pictures the pages name them.
pictures=(media-tab:media-tab media-raw-data:media-raw-data media-mseq:media-mseq media-mseq-form:media-mseq-form
          sms-translator:sms-tab batch-all-converters:batch-tab animation-dialog:animation-dialog)
# The tour's own font configuration, its cache in the scratch folder: the machine's fonts and settings stay out.
if ! FONTCONFIG_FILE="$root/scripts/screenshots-fonts.conf" XDG_CACHE_HOME="$shots/cache" \
    QT_QPA_PLATFORM=xcb ORV_SCREENSHOTS="$shots" ORV_SCREENSHOT_SIZE="$size" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/Gui/GuiEndToEndTests" --gtest_filter='ScreenTourTest.*' \
    >"$shots/tour.log" 2>&1; then
    cat "$shots/tour.log" >&2
    echo "screenshots: the screen tour failed" >&2
    exit 1
fi
mkdir -p "$root/docs/images"
for picture in "${pictures[@]}"; do
    from="$shots/${picture%%:*}.png" to="$root/docs/images/${picture#*:}.png"
    [ -s "$from" ] || { echo "screenshots: the tour kept no ${picture%%:*}.png" >&2; exit 1; }
    # No dithering: flat greys stay flat, and the file stays a third of the grab's size.
    convert "$from" -strip +dither -colors 256 -define png:compression-level=9 "PNG8:$to"
    echo "$to: $(identify -format '%wx%h' "$to"), $(stat -c %s "$to") bytes"
done
