#!/usr/bin/env bash
# Lets moc see a Q_OBJECT class added to an existing build: removes a code generator's stamp
# only when a source or header changed since that stamp holds Q_OBJECT. An untouched tree
# keeps every stamp, so checking a built tree stays quick.
#   moc-stamps.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: moc-stamps.sh BUILD_FOLDER}
here=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
for stamp in "$build"/src/*_autogen/timestamp "$build"/tests/*_autogen/timestamp \
             "$build"/bench/*_autogen/timestamp; do
    if find "$here/src" "$here/tests" "$here/bench" \( -name '*.h' -o -name '*.cpp' \) \
            -newer "$stamp" -print0 | xargs -0 -r grep -l -m1 Q_OBJECT | grep -q .; then
        rm -f "$stamp"
    fi
done
