#!/usr/bin/env bash
# Lets moc see a Q_OBJECT class added to an existing build: removes a code generator's stamp
# only when a source or header changed since that stamp holds Q_OBJECT. An untouched tree
# keeps every stamp: one walk of the sources newer than the oldest stamp, so checking a built
# tree stays quick.
#   moc-stamps.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: moc-stamps.sh BUILD_FOLDER}
here=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
stamps=("$build"/src/*_autogen/timestamp "$build"/tests/*_autogen/timestamp
        "$build"/bench/*_autogen/timestamp)
[ ${#stamps[@]} -gt 0 ] || exit 0
oldest=$(ls -1tr -- "${stamps[@]}" | head -n 1)
mapfile -t changed < <(find "$here/src" "$here/tests" "$here/bench" \
    \( -name '*.h' -o -name '*.cpp' \) -newer "$oldest" -print0 \
    | xargs -0 -r grep -l -m1 Q_OBJECT || true)
[ ${#changed[@]} -gt 0 ] || exit 0
for stamp in "${stamps[@]}"; do
    for f in "${changed[@]}"; do
        if [ "$f" -nt "$stamp" ]; then
            rm -f "$stamp"
            break
        fi
    done
done
