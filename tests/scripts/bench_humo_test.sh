#!/usr/bin/env bash
# The smoke-run wrapper judges the output it holds: a bench that prints its ratio early and goes on
# writing passes every time; one that prints no ratio, or ends badly, fails.
set -uo pipefail
envoltorio="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name ¦ fake bench body ¦ expected exit code of the wrapper
casos=(
  "ratio al principio¦echo 'ratio 1.10'; for i in \$(seq 1 40000); do echo \"linea \$i de relleno\"; done¦0"
  "ratio al final¦seq 1 60; echo 'razón 0,95'¦0"
  "veces¦echo 'la grabación va 2.31 x su suelo'¦0"
  "sin ratio¦echo 'tiempo 12 ms'; seq 1 60¦1"
  "termina mal¦echo 'ratio 1.10'; exit 3¦1"
)
fallos=0
for caso in "${casos[@]}"; do
  nombre=${caso%%¦*}; resto=${caso#*¦}; cuerpo=${resto%¦*}; esperado=${resto##*¦}
  banco="$tmp/banco"
  printf '#!/usr/bin/env bash\n%s\n' "$cuerpo" > "$banco"
  chmod +x "$banco"
  # Several at once, as ctest runs them: no result may depend on who runs first.
  pids=()
  for i in $(seq 1 8); do
    "$envoltorio" "$banco" > /dev/null 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid"
    codigo=$?
    if [ "$codigo" -ne "$esperado" ]; then
      echo "caso «$nombre»: el envoltorio terminó con $codigo, se esperaba $esperado" >&2
      fallos=$((fallos + 1))
    fi
  done
done
[ "$fallos" -eq 0 ]
