#!/usr/bin/env bash
# A benchmark's smoke run: the program on a tiny shop, one round. It passes when the program ends
# well and prints at least one ratio against its floor; nothing is said of the times.
set -uo pipefail
salida=$("$@" 2>&1)
codigo=$?
printf '%s\n' "$salida"
if [ $codigo -ne 0 ]; then
  echo "bench-humo: $(basename "$1") ended with code $codigo" >&2
  exit 1
fi
# A here-string, not a pipe: grep -q leaves at its first match and a writer still writing into
# the pipe would end on SIGPIPE, which pipefail reads as a failure.
if ! grep -Eq '(ratio|razón|veces)[^0-9]*[0-9]+[.,][0-9]+|[0-9]+[.,][0-9]+ ?x\b' <<< "$salida"; then
  echo "bench-humo: $(basename "$1") printed no ratio" >&2
  exit 1
fi
