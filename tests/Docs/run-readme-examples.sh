#!/usr/bin/env bash
# Runs the commands of the README and of the pages under docs/ as a reader would, on a copy of the examples, from a
# folder that holds `examples/`, `data/` and `build/app` as the source tree does:
# - every command of the README's table of example commands ends with exit code 0, writes the files its row names,
#   and run a second time leaves the same files (its new default run log aside), so it may be run again;
# - every indented command block of the README and of each page (a block that begins with a command, not a file's
#   text or a log's lines) runs to its end with exit code 0, the blocks of one page in order in one folder;
# - every row of a table headed "| command | the run log says |" writes that line in its run log: its command runs
#   in the page's folder after the page's blocks, with ORVANEDIR=build/app as the page says;
# - no command of the README or of a page changes a file of `examples/`, as the README promises.
# Usage: run-readme-examples.sh SOURCE_FOLDER APP_FOLDER
set -u
root=${1:?usage: run-readme-examples.sh SOURCE_FOLDER APP_FOLDER} app=${2:?usage: run-readme-examples.sh SOURCE_FOLDER APP_FOLDER}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
# Each command names its application folder itself, as the pages show it; a scratch folder made with mktemp stays
# in this run's own.
unset ORVANEDIR
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR"
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# A fresh work folder as the README's commands expect it: the examples, the data, the built application folder and
# an existing out/.
work_folder() {
    local work="$scratch/$1"
    mkdir -p "$work/build" "$work/out"
    cp -r "$root/examples" "$work/examples"
    ln -s "$root/data" "$work/data"
    ln -s "$app" "$work/build/app"
    echo "$work"
}

# The README promises that its commands leave the examples untouched.
examples_kept() { diff -r "$root/examples" "$1/examples" >/dev/null || fail "$2 changed examples/:
$(diff -rq "$root/examples" "$1/examples")"; }

# What a folder holds, the run logs that take a new name at each run left out.
listing() { (cd "$1" && find . -path ./build -prune -o -path ./data -prune -o -print | grep -v '/Logfile[^/]*\.log$' | sort); }

# The table's rows: | converter | `command` | `file`, `file` (...) |
rows=$(sed -n '/^| converter | command | writes/,/^$/p' "$root/README.md" | grep '^| `')
[ "$(wc -l <<<"$rows")" -ge 9 ] || { echo "the README's table of example commands has fewer than nine rows"; exit 1; }
work=$(work_folder table)
while IFS= read -r row; do
    command=$(awk -F' \\| ' '{ print $2 }' <<<"$row" | sed 's/^`//; s/`$//')
    written=$(awk -F' \\| ' '{ print $3 }' <<<"$row")
    (cd "$work" && ORVANEDIR=build/app bash -c "$command") >"$scratch/last.out" 2>&1 ||
        { fail "failed: $command"; cat "$scratch/last.out"; continue; }
    for file in $(grep -o '`[^`]*`' <<<"$written" | tr -d '`'); do
        case "$file" in */*) path=$file ;; *) path=out/$file ;; esac
        [ -s "$work/$path" ] || [ -d "$work/$path" ] || fail "$command wrote no $path"
    done
    before=$(listing "$work")
    (cd "$work" && ORVANEDIR=build/app bash -c "$command") >"$scratch/last.out" 2>&1 ||
        { fail "failed when run again: $command"; cat "$scratch/last.out"; continue; }
    after=$(listing "$work")
    [ "$before" = "$after" ] || fail "run again, $command leaves other files:
$(diff <(echo "$before") <(echo "$after"))"
done <<<"$rows"
examples_kept "$work" "the README's table of example commands"

# Indented blocks that begin with a command, each as one script; a page's blocks run in order in one folder.
command_start='^    (mkdir|export|cp|cd|sed|app=|ORVANEDIR=|build/app/)'
blocks=0 logged_rows=0
for page in README.md $(cd "$root" && ls docs/*.md); do
    work=$(work_folder "blocks-$(basename "$page" .md)")
    # Blocks as scripts separated by NUL: a run of indented lines after an empty line.
    while IFS= read -r -d '' block; do
        [ -n "$block" ] || continue
        blocks=$((blocks + 1))
        (cd "$work" && bash -e -c "$block") >"$scratch/last.out" 2>&1 ||
            { fail "$page: this block failed:"; echo "$block"; cat "$scratch/last.out"; }
    done < <(awk -v start="$command_start" '
        /^    / && !inside && previous == "" && $0 ~ start { inside = 1; block = "" }
        inside && /^    / { block = block substr($0, 5) "\n"; previous = $0; next }
        inside { printf "%s%c", block, 0; inside = 0 }
        { previous = $0 }
        END { if (inside) printf "%s%c", block, 0 }' "$root/$page")
    # Rows | `command` | `line` | of the tables of commands and their log lines.
    while IFS= read -r row; do
        row_pattern='^\| `(.*)` \| `(.*)` \|$'
        [[ "$row" =~ $row_pattern ]] || { fail "$page: a row of a command table is not | \`command\` | \`line\` |: $row"; continue; }
        command=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]}
        logged_rows=$((logged_rows + 1))
        rm -f "$work"/Logfile*.log
        (cd "$work" && ORVANEDIR=build/app bash -c "$command") >"$scratch/last.out" 2>&1
        cat "$work"/Logfile*.log 2>/dev/null | grep -qF -- "$line" ||
            { fail "$page: this command wrote no \"$line\" in its run log: $command"; cat "$scratch/last.out"; }
    done < <(awk '/^\| command \| the run log says \|$/ { inside = 1; getline; next }
                  inside && /^\|/ { print; next }
                  { inside = 0 }' "$root/$page")
    examples_kept "$work" "$page"
done
[ "$blocks" -ge 4 ] || fail "only $blocks command blocks were found in README.md and docs/"
[ "$logged_rows" -ge 8 ] || fail "only $logged_rows rows of command tables were found in README.md and docs/"

[ "$failures" -eq 0 ] || { echo "$failures of the commands of README.md and docs/ do not do what they say"; exit 1; }
echo "every example command of the README wrote what its row names and may be run again; $blocks command blocks ran;" \
    "$logged_rows commands wrote the line their row names in their run logs"
