#!/bin/sh
# Builds bench/anterior/informes.cpp in a checkout of another version, against its own logic:
#   git worktree add --detach /tmp/anterior fdc820f     # the build before the record of money taken
#   bench/anterior/compila.sh /tmp/anterior
# The program is CHECKOUT/build/bin/bench_informes_anterior (its source copied into the
# checkout's bench/, never committed there); bench_informes_impuestos runs it with --anterior.
set -eu
checkout=$(cd "$1" && pwd)
cp "$(dirname "$0")/informes.cpp" "$checkout/bench/informes_anterior.cpp"
cmake -S "$checkout" -B "$checkout/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$checkout/build" --target bench_informes_anterior -j "${JOBS:-3}"
