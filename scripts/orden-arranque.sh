#!/usr/bin/env bash
# Writes src/orden_arranque.txt: the functions of our code that a start runs, in the order they
# first run, up to the main window at rest, then those the article search adds; the link lays them
# out together (see CMakeLists.txt) so that a start maps a small part of the program's code. Run it
# again after changing much of what a start does: a function the list lacks still works, it only
# lies elsewhere. It prepares a small shop with the memory benchmark and runs the benchmark's
# measured start on it under valgrind's callgrind, a profile dumped every 2 million blocks; each
# function is listed at the first dump that saw it. Under callgrind the program runs some 50 times
# slower: the benchmark's wait for rest reads the processor time divided by 50 (a clock_gettime
# preloaded). Needs valgrind and cc.
# Usage: scripts/orden-arranque.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target bench_memoria_programa vendaro-impresoras
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program with the files beside it, but not the promotional window a closing start runs.
mkdir "$work/bin"
for f in bench_memoria_programa vendaro-impresoras ConfImp.ini Licencia.txt asat.ini; do
  cp "$BUILD/bin/$f" "$work/bin/"
done
program="$work/bin/bench_memoria_programa"
out=src/orden_arranque.txt
export QT_QPA_PLATFORM=offscreen
cat >"$work/lento.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>
int clock_gettime(clockid_t reloj, struct timespec* t)
{
    static int (*real)(clockid_t, struct timespec*);
    if (!real)
        real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    int r = real(reloj, t);
    if (r == 0 && reloj == CLOCK_PROCESS_CPUTIME_ID) {
        long long ns = ((long long)t->tv_sec * 1000000000 + t->tv_nsec) / 50;
        t->tv_sec = ns / 1000000000;
        t->tv_nsec = ns % 1000000000;
    }
    return r;
}
C
cc -shared -fPIC -O2 -o "$work/lento.so" "$work/lento.c" -ldl
# A shop of a few articles (a start checks and copies "Ventas.mdb" in the background: under
# callgrind a large one takes minutes). The measured start's last argument is the customers its
# party list must show: 0 checks none.
"$program" 2000 1 "$work" >"$work/tienda.log" 2>&1 || { cat "$work/tienda.log" >&2; exit 1; }
rm -rf "$work/grande"
# A day's sales, as before each measured start: the start's background copy then has a changed
# file to copy.
"$program" --ventas "$work/tienda" >"$work/ventas.log" 2>&1 || { cat "$work/ventas.log" >&2; exit 1; }
mkdir "$work/perfil"
LD_PRELOAD="$work/lento.so" valgrind --tool=callgrind --demangle=no --dump-every-bb=2000000 \
  --callgrind-out-file="$work/perfil/cg.out" "$program" --medir "$work/tienda" 0 >"$work/valgrind.log" 2>&1 \
  || { cat "$work/valgrind.log" >&2; exit 1; }

python3 - "$program" "$work/perfil" "$out" <<'EOF'
import os, re, subprocess, sys
program, folder, out = sys.argv[1:]
binary = os.path.realpath(program)
# Functions defined in the binary, by name, with their address.
address = {}
for line in subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 3 and parts[1] in "tTwW":
        address.setdefault(parts[2], int(parts[0], 16))
def part(name):
    m = re.search(r"\.(\d+)$", name)
    return int(m.group(1)) if m else 1 << 30  # the final dump comes last
# Names are given once, then by number (a dump may number a name an earlier one gave).
objects, functions = {}, {}
# The entry point runs first (callgrind books it below main).
seen, order = {"_start"}, ["_start"]
for name in sorted(os.listdir(folder), key=part):
    current, found = False, []
    for line in open(os.path.join(folder, name), errors="replace"):
        m = re.match(r"(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not m:
            continue
        called, kind, key, text = m.groups()
        table = objects if kind == "ob" else functions
        if text is not None:
            table[key] = text
        if called:
            continue
        if kind == "ob":
            current = os.path.realpath(table.get(key, "")) == binary
        elif current:
            function = re.sub(r"'\d+$", "", table.get(key, ""))
            if function in address and function not in seen:
                seen.add(function)
                found.append(function)
    # Within a dump, the binary's own order.
    order += sorted(found, key=lambda f: address[f])
with open(out, "w") as f:
    f.write("\n".join(order) + "\n")
print(f"{out}: {len(order)} functions")
EOF
