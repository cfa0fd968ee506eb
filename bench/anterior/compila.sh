#!/bin/sh
# Builds bench/anterior/informes.cpp in a checkout of another version, against its own logic:
#   git worktree add --detach /tmp/anterior fdc820f     # the build before the record of money taken
#   bench/anterior/compila.sh /tmp/anterior
# The program is CHECKOUT/build/bin/bench_informes_anterior: its source is copied into the
# checkout's bench/anterior_medida/ and a target added to its bench/CMakeLists.txt (never committed
# there); bench_informes_impuestos runs it with --anterior.
set -eu
checkout=$(cd "$1" && pwd)
mkdir -p "$checkout/bench/anterior_medida"
cp "$(dirname "$0")/informes.cpp" "$checkout/bench/anterior_medida/informes.cpp"
lista="$checkout/bench/CMakeLists.txt"
if ! grep -q bench_informes_anterior "$lista"; then
  cat >>"$lista" <<'CMAKE'

# (added by bench/anterior/compila.sh of a later version)
add_executable(bench_informes_anterior anterior_medida/informes.cpp)
target_link_libraries(bench_informes_anterior PRIVATE vendaro_core)
CMAKE
fi
cmake -S "$checkout" -B "$checkout/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$checkout/build" --target bench_informes_anterior -j "${JOBS:-3}"
