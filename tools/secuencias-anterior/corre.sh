#!/bin/sh
# The long run: SEMILLAS seeds of OPERACIONES operations each, every shop written by the version
# before (CHECKOUT, see genera.sh) and replayed by this version's test_cash:
#   tools/secuencias-anterior/corre.sh CHECKOUT [SEMILLAS [OPERACIONES [DESDE]]]
# (by default 20 seeds of 150 operations from seed 1). TEST_CASH names the test program (by
# default build/bin/test_cash of this checkout, built first); BISECA=1 also finds, for each
# failing seed, the first operation after which its shop reads wrong (one shop per step).
# It prints each failing seed, what its replay read otherwise and the commands repeating it;
# the shops are kept under ${SALIDA:-/tmp/secuencias-anterior}.
# Each seed runs two phases: A, the shop started as the login does and this version's own work
# on it (written out as semilla-N-a); then that version's till goes on with it for CAJA
# operations (20 by default) over one or two days (semilla-N-b), and B, this version's desk
# invoices some of those tickets before its next start, then starts as the login does (and the
# same after a start, the readers the same either way); VENDARO_CAJA_TIPOS=documento mixes that
# version's desk documents into the till's phase (see genera.sh). FASES=A
# runs phase A alone.
set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
checkout=$(cd "$1" && pwd)
semillas=${2:-20}
operaciones=${3:-150}
desde=${4:-1}
test_cash=${TEST_CASH:-$repo/build/bin/test_cash}
salida=${SALIDA:-/tmp/secuencias-anterior}
mkdir -p "$salida"

fases=${FASES:-AB}
caja=${CAJA:-20}

replica() {
  VENDARO_SECUENCIAS_SALIDA="${2:-}" VENDARO_SECUENCIAS_TIENDA="$1" QT_QPA_PLATFORM=offscreen "$test_cash" --gtest_also_run_disabled_tests \
    --gtest_filter='SecuenciasAnteriorTest.DISABLED_TiendaNombrada' >"$1.replica" 2>&1
}
replicaB() {
  VENDARO_SECUENCIAS_TIENDA="$1" QT_QPA_PLATFORM=offscreen "$test_cash" --gtest_also_run_disabled_tests \
    --gtest_filter='SecuenciasAnteriorTest.DISABLED_TrasCajaAnterior*' >"$1.replica" 2>&1
}
muestra() {
  grep -v '^\[ *\(RUN\|OK\) ' "$1" | grep -v '^Note:\|^\[==\|^\[--\|^$' | head -60
}

fallan=""
s=$desde
while [ "$s" -lt $((desde + semillas)) ]; do
  tienda="$salida/semilla-$s"
  if ! "$repo/tools/secuencias-anterior/genera.sh" "$checkout" "$s" "$operaciones" "$tienda"; then
    echo "semilla $s: el generador falló"
    fallan="$fallan $s"
  elif replica "$tienda" "$tienda-a"; then
    case $fases in
    *B*)
      if ! "$repo/tools/secuencias-anterior/genera.sh" "$checkout" "$s" "$caja" "$tienda-b" "$tienda-a"; then
        echo "semilla $s: la caja anterior tras la fase A falló"
        fallan="$fallan $s(B)"
      elif ! replicaB "$tienda-b"; then
        fallan="$fallan $s(B)"
        echo "=== semilla $s falla en la fase B"
        muestra "$tienda-b.replica"
        echo "repetir: tools/secuencias-anterior/genera.sh $checkout $s $operaciones $tienda &&" \
             "VENDARO_SECUENCIAS_SALIDA=$tienda-a VENDARO_SECUENCIAS_TIENDA=$tienda $test_cash --gtest_also_run_disabled_tests" \
             "--gtest_filter=SecuenciasAnteriorTest.DISABLED_TiendaNombrada &&" \
             "tools/secuencias-anterior/genera.sh $checkout $s $caja $tienda-b $tienda-a &&" \
             "VENDARO_SECUENCIAS_TIENDA=$tienda-b $test_cash --gtest_also_run_disabled_tests" \
             "'--gtest_filter=SecuenciasAnteriorTest.DISABLED_TrasCajaAnterior*'"
      fi
      ;;
    esac
  else
    fallan="$fallan $s"
    echo "=== semilla $s falla en la fase A"
    muestra "$tienda.replica"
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
      muestra "$tienda-hasta.replica" | head -30
    fi
  fi
  s=$((s + 1))
done
if [ -n "$fallan" ]; then
  echo "semillas que fallan:$fallan (de $semillas, $operaciones operaciones cada una)"
  exit 1
fi
echo "las $semillas semillas de $operaciones operaciones se leen como se trabajaron"
