#!/usr/bin/env bash
# The sources are UTF-8: a literal read as Latin-1 (QLatin1String, QLatin1StringView,
# QLatin1Char, QString::fromLatin1, the _L1 suffix) must hold ASCII only, or "á" becomes "Ã¡"
# and a compare with it never matches ("\xE1" escapes are Latin-1 bytes and read right).
#
#   check-latin1.sh [DIR...]   DIR defaults to the src, tests, tools and bench folders beside it.
# Prints each offending line; exits 1 when there is any. It first checks itself on a sample.
set -u

# Lines of the files under the folders given with a Latin-1 literal holding a non-ASCII byte.
scan() {
    LC_ALL=C grep -rnP --include='*.cpp' --include='*.h' \
        '(QLatin1(String|StringView|Char)\s*\(\s*|fromLatin1\s*\(\s*)["\x27]([^"\x27\\]|\\.)*[\x80-\xFF]|["\x27]([^"\x27\\]|\\.)*[\x80-\xFF]([^"\x27\\]|\\.)*["\x27]_L1' \
        "$@"
}

sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
printf '%s\n' 'bool a(const QString& t) { return t == QLatin1String("Albarán"); }' >"$sample/mal.cpp"
printf '%s\n' 'bool b(const QString& t) { return t == QString::fromLatin1("Título"); }' >"$sample/mal2.h"
printf '%s\n' 'bool c(const QString& t) { return t == QStringLiteral("Albarán") || t == QLatin1String("Alb"); }' \
    'bool d(const QString& t) { return t == QString::fromLatin1("T\xEDtulo"); }' >"$sample/bien.cpp"
hits=$(scan "$sample" | wc -l)
if [[ $hits -ne 2 ]] || scan "$sample" | grep -q bien.cpp; then
    echo "check-latin1: the sample check failed ($hits lines)" >&2
    exit 2
fi

raiz=$(dirname "$0")/..
(($#)) || set -- "$raiz/src" "$raiz/tests" "$raiz/tools" "$raiz/bench"
if scan "$@"; then
    exit 1
fi
exit 0
