#!/usr/bin/env bash
# Checks the README's table of the application folder against the folder the build laid out: every file the build
# put there falls under a row (a name, a pattern such as `Plugins/*.so`, or a folder such as `Languages/resources/`
# for all it holds), and every row names something there, but for the files the program writes itself when it runs.
# Usage: check-app-folder.sh SOURCE_FOLDER APP_FOLDER
set -u
root=${1:?usage: check-app-folder.sh SOURCE_FOLDER APP_FOLDER} app=${2:?usage: check-app-folder.sh SOURCE_FOLDER APP_FOLDER}
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# The rows: | `path` | what it holds |
mapfile -t rows < <(sed -n '/^| path | what it holds/,/^$/p' "$root/README.md" | sed -n 's/^| `\([^`]*\)` | \(.*\) |$/\1\t\2/p')
[ ${#rows[@]} -ge 5 ] || { echo "README.md: no table of the application folder (| path | what it holds |)"; exit 1; }

covered() {
    local file=$1 row pattern
    for row in "${rows[@]}"; do
        pattern=${row%%$'\t'*}
        case "$pattern" in
        */) [[ $file == "$pattern"* ]] && return 0 ;;
        *) [[ $file == $pattern ]] && return 0 ;;
        esac
    done
    return 1
}

# The files the program writes as it runs are no part of the build: a row that says so may match nothing. A `.keep`
# only keeps its folder in the repository.
mapfile -t files < <(cd "$app" && find . \( -type f -o -type l \) ! -name 'Settings.xml' ! -name '.keep' |
    sed 's|^\./||' | sort)
[ ${#files[@]} -ge 10 ] || { echo "$app holds only ${#files[@]} files: is it built?"; exit 1; }
for file in "${files[@]}"; do
    covered "$file" || fail "README.md: the application folder's table names no row for $file"
done
for row in "${rows[@]}"; do
    pattern=${row%%$'\t'*} meaning=${row#*$'\t'}
    case "$meaning" in *"written by the window"*) continue ;; esac
    found=0
    for file in "${files[@]}"; do
        case "$pattern" in
        */) [[ $file == "$pattern"* ]] && found=1 ;;
        *) [[ $file == $pattern ]] && found=1 ;;
        esac
        [ "$found" -eq 1 ] && break
    done
    [ "$found" -eq 1 ] || fail "README.md: the application folder's row $pattern names nothing the build put in $app"
done

[ "$failures" -eq 0 ] || { echo "$failures problems in the README's table of the application folder"; exit 1; }
echo "the README's table of the application folder names each of the ${#files[@]} files the build put there"
