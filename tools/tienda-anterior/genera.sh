#!/bin/sh
# Rebuilds the kept shops of the version before the record of money taken:
#   tools/tienda-anterior/genera.sh CHECKOUT [TEST_CASH]
# CHECKOUT is a worktree of that version (git worktree add --detach DIR fdc820f). Its logic library
# and the generator are built there (nothing of it is committed), then run; the shops and what its
# readers said of each day land in tests/cash/data/tienda_anterior/. "tillvieja" is then started
# once by this version (TEST_CASH, by default build/bin/test_cash of this checkout, built first)
# as the login starts it, and changed by an older till (the generator again).
# TIENDAS=Impuestos (a gtest filter of the generator's shops) makes only those named; GENERADOR
# names a generator built already (beside the files its checkout's build puts in bin/).
set -eu
checkout=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
test_cash=${2:-$repo/build/bin/test_cash}
jobs=${JOBS:-4}
tiendas=${TIENDAS:-*}
if [ -n "${GENERADOR:-}" ]; then
  generador=$GENERADOR
else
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
  generador="$checkout/build/bin/genera_tienda_anterior"
fi
salida="$repo/tests/cash/data/tienda_anterior"
mkdir -p "$salida"
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_SALIDA="$trabajo" "$generador" --gtest_filter="TiendaAnterior.$tiendas"
for t in "$trabajo"/*; do
  rm -rf "$salida/$(basename "$t")"
done
if [ -d "$trabajo/tillvieja" ]; then
  # Its files as the version before left them, kept for the tests of this version's first start.
  mkdir -p "$trabajo/tillvieja/anterior"
  cp -r "$trabajo/tillvieja/datos" "$trabajo/tillvieja/anterior/datos"
  # This version's first start (the upgrade) on 05/01/2026, then the older till on 12/01/2026.
  QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_CARPETA="$trabajo/tillvieja/datos" VENDARO_TIENDA_AHORA=2026-01-05T09:00:00 \
    "$test_cash" --gtest_also_run_disabled_tests --gtest_filter=TiendaAnteriorArranque.DISABLED_Arranca
  rm -f "$trabajo"/tillvieja/datos/*-journal "$trabajo"/tillvieja/datos/*-wal "$trabajo"/tillvieja/datos/*-shm
  QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_VIEJA="$trabajo/tillvieja" "$generador" \
    --gtest_also_run_disabled_tests --gtest_filter=TiendaAnterior.DISABLED_TillVieja
fi
find "$trabajo" -type d -empty -delete
cp -r "$trabajo"/* "$salida"/
ls -l "$salida"/*/datos
