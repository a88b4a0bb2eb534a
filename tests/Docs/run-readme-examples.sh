#!/usr/bin/env bash
# Runs every command of the README's table of example commands, as the README gives it, on a copy of the examples
# and checks that each ends with exit code 0 and writes the files its row names.
# Usage: run-readme-examples.sh SOURCE_FOLDER APP_FOLDER
set -u
root=${1:?usage: run-readme-examples.sh SOURCE_FOLDER APP_FOLDER} app=${2:?usage: run-readme-examples.sh SOURCE_FOLDER APP_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples" "$work/examples"
mkdir -p "$work/build" "$work/out"
ln -s "$app" "$work/build/app"
cd "$work" || exit 1
export ORVANEDIR=build/app QT_QPA_PLATFORM=offscreen

# The table's rows: | converter | `command` | `file`, `file` (...) |
rows=$(sed -n '/^| converter | command | writes/,/^$/p' "$root/README.md" | grep '^| `')
[ "$(wc -l <<<"$rows")" -ge 9 ] || { echo "the README's table of example commands has fewer than nine rows"; exit 1; }
failures=0
while IFS= read -r row; do
    command=$(awk -F' \\| ' '{ print $2 }' <<<"$row" | sed 's/^`//; s/`$//')
    written=$(awk -F' \\| ' '{ print $3 }' <<<"$row")
    if ! bash -c "$command" >"$work/last.out" 2>&1; then
        echo "failed: $command"
        cat "$work/last.out"
        failures=$((failures + 1))
        continue
    fi
    for file in $(grep -o '`[^`]*`' <<<"$written" | tr -d '`'); do
        case "$file" in */*) path=$file ;; *) path=out/$file ;; esac
        [ -s "$path" ] || [ -d "$path" ] || { echo "$command wrote no $path"; failures=$((failures + 1)); }
    done
done <<<"$rows"
[ "$failures" -eq 0 ] || { echo "$failures of the README's example commands do not do what it says"; exit 1; }
echo "every example command of the README wrote what its row names"
