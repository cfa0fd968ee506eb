#!/bin/sh
# Rebuilds the kept shops of the version before the record of money taken holding till sales paid
# with a voucher worth the sale or more:
#   tools/cambio-anterior/genera.sh CHECKOUT [TEST_CASH]
# (tools/compila-anterior.sh says what CHECKOUT is and what is written). TEST_CASH, by default
# build/bin/test_cash of this checkout (built first), starts the "cambio_toma" shop once as the
# login does, before its sales with vouchers.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
VENDARO_TEST_CASH=$(cd "$(dirname "${2:-$repo/build/bin/test_cash}")" && pwd)/$(basename "${2:-test_cash}")
export VENDARO_TEST_CASH
exec "$repo/tools/compila-anterior.sh" cambio "$1"
