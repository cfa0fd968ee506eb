#!/bin/sh
# Rebuilds the kept shop of the version before "Facturar a" kept a code:
#   tools/facturar-anterior/genera.sh CHECKOUT
# (tools/compila-anterior.sh says what CHECKOUT is and what is written)
exec "$(dirname "$0")/../compila-anterior.sh" facturar "$1"
