#!/bin/sh
# Rebuilds the kept shops of the version before the record of money taken:
#   tools/tienda-anterior/genera.sh CHECKOUT
# CHECKOUT is a worktree of that version (git worktree add --detach DIR fdc820f). Its logic library
# and the generator are built there (nothing of it is committed), then run; the shops and what its
# readers said of each day land in tests/cash/data/tienda_anterior/.
set -eu
checkout=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${JOBS:-4}
lista="$checkout/tests/CMakeLists.txt"
if ! grep -q genera_tienda_anterior "$lista"; then
  cat >>"$lista" <<CMAKE

# (added by tools/tienda-anterior/genera.sh of the later version)
add_executable(genera_tienda_anterior $repo/tools/tienda-anterior/genera_tienda_anterior.cpp)
target_link_libraries(genera_tienda_anterior PRIVATE vendaro_testing)
target_include_directories(genera_tienda_anterior PRIVATE \${CMAKE_CURRENT_SOURCE_DIR}/cash)
target_compile_definitions(genera_tienda_anterior PRIVATE TIENDA_ANTERIOR_LECTURAS="$repo/tests/cash/tienda_anterior_lecturas.h")
CMAKE
fi
cmake -S "$checkout" -B "$checkout/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$checkout/build" --target genera_tienda_anterior -j "$jobs"
salida="$repo/tests/cash/data/tienda_anterior"
rm -rf "$salida"
mkdir -p "$salida"
QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_SALIDA="$salida" "$checkout/build/bin/genera_tienda_anterior"
ls -l "$salida"/*/datos
