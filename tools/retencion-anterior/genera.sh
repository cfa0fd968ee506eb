#!/bin/sh
# Rebuilds tests/cash/data/retencion_anterior/ with the version before the record's text of a
# deleted document kept its withholding:
#   git worktree add --detach /tmp/anterior 02af490a
#   tools/retencion-anterior/genera.sh /tmp/anterior
#   git worktree remove --force /tmp/anterior
# The generator is added to that checkout's test build (never committed there), built and run.
set -eu
checkout=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${JOBS:-2}
lista="$checkout/tests/CMakeLists.txt"
if ! grep -q genera_retencion_anterior "$lista"; then
  cat >>"$lista" <<CMAKE

# (added by tools/retencion-anterior/genera.sh of the later version)
add_executable(genera_retencion_anterior $repo/tools/retencion-anterior/genera_retencion_anterior.cpp)
target_link_libraries(genera_retencion_anterior PRIVATE vendaro_testing)
target_include_directories(genera_retencion_anterior PRIVATE \${CMAKE_CURRENT_SOURCE_DIR}/cash)
CMAKE
fi
cmake -S "$checkout" -B "$checkout/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$checkout/build" --target genera_retencion_anterior -j "$jobs"
salida="$repo/tests/cash/data/retencion_anterior"
rm -rf "$salida"
mkdir -p "$salida"
QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_SALIDA="$salida" "$checkout/build/bin/genera_retencion_anterior"
ls -l "$salida/datos"
