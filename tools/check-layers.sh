#!/usr/bin/env bash
# Fails when a source includes a header of a higher area, or a core file includes a UI header.
# The areas and their order come from MERA_AREAS in src/CMakeLists.txt (low to high).
#   bash tools/check-layers.sh [SRC_DIR]     checks every file under SRC_DIR (default: src)
#   bash tools/check-layers.sh --self-test   proves that an upward include is caught
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --self-test ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/src/support/ui" "$tmp/src/records" "$tmp/src/main/ui"
    grep -E '^set\(MERA_AREAS' "$here/../src/CMakeLists.txt" >"$tmp/src/CMakeLists.txt"
    printf '#include "support/AppState.h"\n' >"$tmp/src/records/Ok.cpp"
    bash "$0" "$tmp/src" >/dev/null || { echo "self-test: a clean tree was refused"; exit 1; }
    for bad in 'support/ui/Up.cpp:main/ui/Program.h' 'records/Ui.cpp:support/ui/MessageBox.h' \
               'records/Up.h:main/Startup.h'; do
        file=${bad%%:*} inc=${bad#*:}
        printf '#include "%s"\n' "$inc" >"$tmp/src/$file"
        if bash "$0" "$tmp/src" >/dev/null 2>&1; then
            echo "self-test: $file including $inc was not caught"; exit 1
        fi
        rm "$tmp/src/$file"
    done
    echo "self-test: upward and core-to-UI includes are caught"
    exit 0
fi

src=${1:-$here/../src}
read -r -a areas < <(sed -nE 's/^set\(MERA_AREAS (.*)\)/\1/p' "$src/CMakeLists.txt")
declare -A rank
for i in "${!areas[@]}"; do rank[${areas[$i]}]=$i; done

status=0
while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    area=${rel%%/*}
    [ -n "${rank[$area]+x}" ] || continue
    ui=0; [[ $rel == "$area"/ui/* ]] && ui=1
    # The executable's entry point sits with the windows: it starts them.
    [ "$rel" = main/main.cpp ] && ui=1
    while IFS=: read -r line inc; do
        inc=${inc#*\"}; inc=${inc%%\"*}
        target=${inc%%/*}
        [ -n "${rank[$target]+x}" ] || continue
        if [ "${rank[$target]}" -gt "${rank[$area]}" ]; then
            echo "$rel:$line: includes $inc, from the higher area '$target'"; status=1
        elif [ $ui = 0 ] && [[ $inc == "$target"/ui/* ]]; then
            echo "$rel:$line: a core file includes the UI header $inc"; status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

[ $status = 0 ] && echo "Every include goes to the same or a lower area."
exit $status
