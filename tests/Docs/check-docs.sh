#!/usr/bin/env bash
# Checks the README and the pages under docs/ against the tree they describe: every relative link and picture
# names a file that exists (and, with "#", a heading of that page), every page and picture is shown from somewhere,
# the README's pictures of the window are at least 800 pixels wide, and the quick start's two commands are the demo
# script and the test script that CI runs.
# Usage: check-docs.sh SOURCE_FOLDER
set -u
root=${1:?usage: check-docs.sh SOURCE_FOLDER}
cd "$root" || exit 1
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# A heading's anchor as the usual Markdown renderers make it: lower case, punctuation dropped, spaces as "-".
anchors() { sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'; }

pages=(README.md docs/*.md)
linked=()
for page in "${pages[@]}"; do
    folder=$(dirname "$page")
    # Inline links and pictures: ](target) or ](target "title").
    while IFS= read -r target; do
        target=${target%% *}
        case "$target" in
        *://* | mailto:*) continue ;;
        '#'*) file=$page anchor=${target#\#} ;;
        *'#'*) file=$folder/${target%%#*} anchor=${target#*#} ;;
        *) file=$folder/$target anchor= ;;
        esac
        [ -e "$file" ] || { fail "$page: the link $target names no file"; continue; }
        linked+=("$(realpath --relative-to=. "$file")")
        if [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "$anchor"; then
            fail "$page: the link $target names no heading of $file"
        fi
    done < <(grep -o '\](\([^)]*\))' "$page" | sed 's/^](//; s/)$//')
done

for page in docs/*.md docs/images/*.png; do
    printf '%s\n' "${linked[@]}" | grep -qxF "$page" || fail "$page: no page links to it"
done
for picture in $(grep -o '!\[[^]]*\](docs/images/[^)]*)' README.md | sed 's/.*](//; s/)$//'); do
    # A PNG's width is the big-endian number at bytes 16 to 19.
    width=$(od -An -tu1 -j16 -N4 "$picture" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "${width:-0}" -ge 800 ] || fail "$picture: $width pixels wide, fewer than 800"
done

# The quick start's fenced commands, in order.
commands=$(sed -n '/^## Quick start/,/^## [^Q]/p' README.md | awk '/^```/ { inside = !inside; next } inside')
first=$(sed -n 1p <<<"$commands") second=$(sed -n 2p <<<"$commands")
[ "$first" = "scripts/demo.sh" ] || fail "README.md: the quick start's first command is '$first', not scripts/demo.sh"
[ "$second" = "scripts/test.sh" ] || fail "README.md: the quick start's second command is '$second', not scripts/test.sh"
[ -x scripts/demo.sh ] && [ -x scripts/test.sh ] || fail "scripts/demo.sh or scripts/test.sh is not executable"
grep -qx 'scripts/test.sh' .ci/run || fail ".ci/run does not run scripts/test.sh as the README's test command"
grep -q 'build/demo' scripts/demo.sh || fail "scripts/demo.sh does not write into build/demo, as the README says"

if [ "$failures" -ne 0 ]; then
    echo "$failures problems in README.md and docs/"
    exit 1
fi
echo "README.md and ${#pages[@]} pages checked: every link and picture names a file, the quick start runs what CI runs"
