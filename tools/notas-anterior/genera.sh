#!/bin/sh
# Rebuilds the kept shops of the version before the record of money taken whose owed tickets it
# passed into delivery notes, and whose tickets of one year it passed into the next year's note
# and invoice:
#   tools/notas-anterior/genera.sh CHECKOUT [TEST_CASH]
# (tools/compila-anterior.sh says what CHECKOUT is and what is written). TEST_CASH, by default
# build/bin/test_cash of this checkout (built first), starts the "toma" shops once as the login
# does, between the two spells of the version before.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
VENDARO_TEST_CASH=$(cd "$(dirname "${2:-$repo/build/bin/test_cash}")" && pwd)/$(basename "${2:-test_cash}")
export VENDARO_TEST_CASH
exec "$repo/tools/compila-anterior.sh" notas "$1"
