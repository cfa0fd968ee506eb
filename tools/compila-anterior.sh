#!/bin/sh
# Builds and runs the generator of a kept shop against a checkout of an earlier version:
#   tools/compila-anterior.sh NAME CHECKOUT
# NAME picks tools/NAME-anterior/genera_NAME_anterior.cpp; the shop lands in
# tests/cash/data/NAME_anterior/. CHECKOUT is a checkout of that version with its tests built
# (build/ beside its sources, as `make build` leaves it; nothing of it is written). The generator
# is compiled and linked there against its logic and test libraries into a folder of its own.
set -eu
nombre=$1
checkout=$(cd "$2" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
build="$checkout/build"
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
qt=/usr/include/x86_64-linux-gnu/qt6
c++ -std=gnu++20 -O1 -fPIC -DQT_CORE_LIB -DQT_NO_DEBUG -DGTEST_HAS_PTHREAD=1 \
  -I"$checkout/tests/cash" -I"$checkout/tests" -I"$checkout/src" \
  -isystem "$qt/QtCore" -isystem "$qt" -isystem /usr/lib/x86_64-linux-gnu/qt6/mkspecs/linux-g++ \
  -c "$repo/tools/$nombre-anterior/genera_${nombre}_anterior.cpp" -o "$trabajo/genera.o"
c++ -fuse-ld=lld -o "$trabajo/genera_${nombre}_anterior" "$trabajo/genera.o" \
  "$build"/src/CMakeFiles/vendaro_core_resources_1.dir/vendaro_core_resources_1_autogen/mocs_compilation.cpp.o \
  "$build"/src/CMakeFiles/vendaro_core_resources_1.dir/.rcc/qrc_vendaro_disposicion.cpp.o \
  "$build/tests/libvendaro_testing.a" "$build/src/libvendaro_core.a" \
  -lsqlite3 -lxlsxwriter -lz -lzip -lexpat -lsodium -lQt6Core /usr/lib/x86_64-linux-gnu/libgtest.a -lpthread
salida="$repo/tests/cash/data/${nombre}_anterior"
rm -rf "$trabajo/salida"
mkdir -p "$trabajo/salida"
QT_QPA_PLATFORM=offscreen VENDARO_TIENDA_SALIDA="$trabajo/salida" "$trabajo/genera_${nombre}_anterior"
rm -rf "$salida"
mkdir -p "$salida"
cp -r "$trabajo/salida"/* "$salida"/
ls -l "$salida"/datos 2>/dev/null || ls -l "$salida"/*/datos
