#!/bin/sh
# The long run: SEMILLAS seeds of OPERACIONES operations each, every shop written by the version
# before (CHECKOUT, see genera.sh) and replayed by this version's test_cash:
#   tools/secuencias-anterior/corre.sh CHECKOUT [SEMILLAS [OPERACIONES [DESDE]]]
# (by default 20 seeds of 150 operations from seed 1). TEST_CASH names the test program (by
# default build/bin/test_cash of this checkout, built first); BISECA=1 also finds, for each
# failing seed, the first operation after which its shop reads wrong (one shop per step).
# It prints each failing seed, what its replay read otherwise and the commands repeating it;
# the shops are kept under ${SALIDA:-/tmp/secuencias-anterior}.
set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
checkout=$(cd "$1" && pwd)
semillas=${2:-20}
operaciones=${3:-150}
desde=${4:-1}
test_cash=${TEST_CASH:-$repo/build/bin/test_cash}
salida=${SALIDA:-/tmp/secuencias-anterior}
mkdir -p "$salida"

replica() {
  VENDARO_SECUENCIAS_TIENDA="$1" QT_QPA_PLATFORM=offscreen "$test_cash" --gtest_also_run_disabled_tests \
    --gtest_filter='SecuenciasAnteriorTest.DISABLED_TiendaNombrada' >"$1.replica" 2>&1
}

fallan=""
s=$desde
while [ "$s" -lt $((desde + semillas)) ]; do
  tienda="$salida/semilla-$s"
  if ! "$repo/tools/secuencias-anterior/genera.sh" "$checkout" "$s" "$operaciones" "$tienda"; then
    echo "semilla $s: el generador falló"
    fallan="$fallan $s"
  elif ! replica "$tienda"; then
    fallan="$fallan $s"
    echo "=== semilla $s falla"
    grep -v '^\[ *\(RUN\|OK\) ' "$tienda.replica" | grep -v '^Note:\|^\[==\|^\[--\|^$' | head -60
    echo "lo que leía el cierre de la versión anterior:"
    cat "$tienda/lecturas_anterior.txt"
    echo "repetir: tools/secuencias-anterior/genera.sh $checkout $s $operaciones $tienda &&" \
         "VENDARO_SECUENCIAS_TIENDA=$tienda $test_cash --gtest_also_run_disabled_tests" \
         "--gtest_filter=SecuenciasAnteriorTest.DISABLED_TiendaNombrada"
    if [ "${BISECA:-0}" = 1 ]; then
      bien=0
      mal=$operaciones
      while [ $((mal - bien)) -gt 1 ]; do
        medio=$(((bien + mal) / 2))
        VENDARO_HASTA=$medio "$repo/tools/secuencias-anterior/genera.sh" "$checkout" "$s" "$operaciones" "$tienda-hasta" || break
        if replica "$tienda-hasta"; then bien=$medio; else mal=$medio; fi
      done
      VENDARO_HASTA=$mal "$repo/tools/secuencias-anterior/genera.sh" "$checkout" "$s" "$operaciones" "$tienda-hasta" && replica "$tienda-hasta"
      echo "semilla $s: lee mal desde la operación $mal:"
      grep -v '^dia \|^cierra \|^contadores ' "$tienda-hasta/operaciones.txt" | sed -n "${mal}p"
      grep -v '^\[ *\(RUN\|OK\) ' "$tienda-hasta.replica" | grep -v '^Note:\|^\[==\|^\[--\|^$' | head -30
    fi
  fi
  s=$((s + 1))
done
if [ -n "$fallan" ]; then
  echo "semillas que fallan:$fallan (de $semillas, $operaciones operaciones cada una)"
  exit 1
fi
echo "las $semillas semillas de $operaciones operaciones se leen como se trabajaron"
