#!/bin/sh
# Rebuilds the kept shop of the version before payments on account and vouchers kept their
# customer's code, with what that version read of it:
#   tools/entregas-anterior/genera.sh CHECKOUT
# (tools/compila-anterior.sh says what CHECKOUT is and what is written)
exec "$(dirname "$0")/../compila-anterior.sh" entregas "$1"
