#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the examples need.
# Safe to run again: it only calls apt-get when something is missing.
#   scripts/install-deps.sh [--bench] [--format]
# --bench adds the peer that scripts/bench-mseq.sh measures the MSEQ conversion
# against (a software synthesiser and its patches); nothing else needs it.
# --format adds clang-format, which formats the code as .clang-format states
# (docs/development.md); the build and the tests do not need it.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libqt6xml6 qt6-multimedia-dev
    libgif-dev libopencore-amrnb-dev libfontconfig-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # The window's smoke test: a display server, its keys and a screenshot.
    xvfb xauth xdotool x11-apps imagemagick
    # The fonts that the pictures of docs/images are drawn with (scripts/screenshots-fonts.conf).
    fonts-dejavu-core
)
for option in "$@"; do
    case "$option" in
        --bench) PACKAGES+=(timidity freepats) ;;
        --format) PACKAGES+=(clang-format) ;;
        *) echo "install-deps: unknown option $option (--bench, --format)" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
