#!/bin/sh
# Rebuilds the kept shops of the version before the record of money taken holding the stored forms
# the later version reads as that version meant them (grouped invoices, desk returns given as
# vouchers, a ticket of one year passed into the next year's invoice, delivery notes made of tickets
# after the later version's upgrade):
#   tools/guardados-anterior/genera.sh CHECKOUT [TEST_CASH]
# (tools/compila-anterior.sh says what CHECKOUT is and what is written). TEST_CASH, by default
# build/bin/test_cash of this checkout (built first), starts the "toma" shop once as the login
# does, between the two spells of the version before.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
VENDARO_TEST_CASH=$(cd "$(dirname "${2:-$repo/build/bin/test_cash}")" && pwd)/$(basename "${2:-test_cash}")
export VENDARO_TEST_CASH
exec "$repo/tools/compila-anterior.sh" guardados "$1"
