#!/usr/bin/env bash
# Writes src/orden_arranque.txt: the functions of the program that a start runs (up to the main
# window at rest), which the link lays out together (see CMakeLists.txt) so that a start maps a
# small part of the program's code. Run it again after changing much of what a start does: a
# function the list lacks still works, it only lies elsewhere. Needs valgrind.
# Usage: scripts/orden-arranque.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target bench_memoria_programa vendaro-impresoras
carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT
# The program with the files beside it, but not the promotional window a closing start runs.
mkdir "$carpeta/bin"
for f in bench_memoria_programa vendaro-impresoras ConfImp.ini Licencia.txt; do
  cp "$BUILD/bin/$f" "$carpeta/bin/"
done
programa="$carpeta/bin/bench_memoria_programa"
export QT_QPA_PLATFORM=offscreen
# A shop set up by a first start, then started as every day under callgrind (which never lets the
# start come to rest: the run ends on its own after two minutes).
mkdir "$carpeta/tienda"
"$programa" --primer "$carpeta/tienda" > /dev/null
"$programa" --primer "$carpeta/tienda" > /dev/null
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$carpeta/arranque.out" \
  "$programa" --medir "$carpeta/tienda" > /dev/null 2>&1 || true
python3 - "$carpeta/arranque.out" "/bench_memoria_programa" > src/orden_arranque.txt <<'PY'
import re, sys
# The functions of one object that ran: each "fn" of the object, and each function of it called.
ruta, objeto = sys.argv[1], sys.argv[2]
objetos, funciones = {}, {}
actual = llamado = None
corridas = set()
forma = re.compile(r'^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$')
for linea in open(ruta, errors='replace'):
    m = forma.match(linea.rstrip('\n'))
    if not m:
        continue
    clase, clave, nombre = m.groups()
    tabla = objetos if clase in ('ob', 'cob') else funciones
    if nombre:
        tabla[clave] = nombre
    if clase == 'ob':
        actual, llamado = objetos.get(clave), None
    elif clase == 'cob':
        llamado = objetos.get(clave)
    else:
        dueno = (llamado or actual) if clase == 'cfn' else actual
        if dueno and dueno.endswith(objeto):
            corridas.add(re.sub(r"'\d+$", '', funciones[clave]))   # callgrind's mark of a cycle
        llamado = None
print('\n'.join(sorted(n for n in corridas if not n.startswith('0x'))))
PY
wc -l src/orden_arranque.txt
