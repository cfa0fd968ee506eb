#!/bin/sh
# Writes the shop of one seed worked by the version before the record of money taken:
#   tools/secuencias-anterior/genera.sh CHECKOUT SEMILLA OPERACIONES SALIDA [ENTRADA]
# With ENTRADA (a shop this version has started: its datos/ and operaciones.txt, another folder
# than SALIDA) that version's till goes on with it instead: OPERACIONES till sales over one or two
# days after its log's last (two for an odd seed), the log continued; VENDARO_CAJA_TIPOS=documento
# makes a third of them desk invoices and delivery notes of that version instead.
# CHECKOUT is a checkout of that version with its tests built (build/ beside its sources, as
# `make build` leaves it; nothing of it is written). The generator is compiled against its headers
# and linked with its logic and test libraries once per version of the generator (kept under
# ${TMPDIR:-/tmp}); SALIDA gets datos/ and operaciones.txt.
set -eu
checkout=$(cd "$1" && pwd)
semilla=$2
operaciones=$3
salida=$4
entrada=${5:-}
if [ -n "$entrada" ]; then
  entrada=$(cd "$entrada" && pwd)
  mkdir -p "$salida"
  [ "$entrada" != "$(cd "$salida" && pwd)" ] || { echo "ENTRADA y SALIDA son la misma carpeta" >&2; exit 1; }
fi
aqui=$(cd "$(dirname "$0")" && pwd)
fuente="$aqui/genera_secuencias_anterior.cpp"
huella=$( (cat "$fuente"; echo "$checkout") | sha1sum | cut -c1-12)
binario="${TMPDIR:-/tmp}/secuencias-anterior-$huella/genera"
if [ ! -x "$binario" ]; then
  trabajo=$(dirname "$binario")
  mkdir -p "$trabajo"
  build="$checkout/build"
  qt=/usr/include/x86_64-linux-gnu/qt6
  c++ -std=gnu++20 -O1 -fPIC -DQT_CORE_LIB -DQT_NO_DEBUG -DGTEST_HAS_PTHREAD=1 \
    -I"$checkout/tests/cash" -I"$checkout/tests" -I"$checkout/src" \
    -isystem "$qt/QtCore" -isystem "$qt" -isystem /usr/lib/x86_64-linux-gnu/qt6/mkspecs/linux-g++ \
    -c "$fuente" -o "$trabajo/genera.o"
  c++ -fuse-ld=lld -o "$binario.tmp" "$trabajo/genera.o" \
    "$build"/src/CMakeFiles/vendaro_core_resources_1.dir/vendaro_core_resources_1_autogen/mocs_compilation.cpp.o \
    "$build"/src/CMakeFiles/vendaro_core_resources_1.dir/.rcc/qrc_vendaro_disposicion.cpp.o \
    "$build/tests/libvendaro_testing.a" "$build/src/libvendaro_core.a" \
    -lsqlite3 -lxlsxwriter -lz -lzip -lexpat -lsodium -lQt6Core /usr/lib/x86_64-linux-gnu/libgtest.a -lpthread
  mv "$binario.tmp" "$binario"
fi
rm -rf "$salida"
mkdir -p "$salida"
QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_ENTRADA="$entrada" VENDARO_TIENDA_SALIDA="$salida" VENDARO_SEMILLA="$semilla" VENDARO_OPERACIONES="$operaciones" \
  "$binario" --gtest_brief=1 >"$salida.salida" 2>&1 || { cat "$salida.salida"; rm -f "$salida.salida"; exit 1; }
rm -f "$salida.salida"
