#!/bin/sh
# Rebuilds the kept shop of the version before the desk's layout of tickets stopped making the
# tills' ticket settings file:
#   tools/ajustes-anterior/genera.sh CHECKOUT
# (tools/compila-anterior.sh says what CHECKOUT is and what is written)
exec "$(dirname "$0")/../compila-anterior.sh" ajustes "$1"
