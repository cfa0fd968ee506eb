#!/bin/sh
# Rebuilds the kept shop of the version before a desk return given as a voucher named its method:
#   tools/vales-anterior/genera.sh CHECKOUT
# (tools/compila-anterior.sh says what CHECKOUT is and what is written)
exec "$(dirname "$0")/../compila-anterior.sh" vales "$1"
