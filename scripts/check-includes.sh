#!/usr/bin/env bash
# Checks the includes of src/ against the order of the areas:
#   platform < foundation < dialogs < masters < sales
#     < pos, documents, cash, labels, shops, workshop, reports, importer, promo (peers)
#     < shell
# An area includes its own headers and those of the areas below it, never one above or a peer.
# Logic (src/<area>/ outside windows/, programs' main.cpp aside) includes no window header of
# ours and no header of Qt's window modules (Gui, Widgets, PrintSupport, SerialPort).
#
#   check-includes.sh [SRC]   SRC defaults to the src folder beside this script.
# Prints one line per include that breaks a rule; exits 1 when there is any. Before the tree it
# checks itself on a small sample, so that a fault of its own cannot pass everything.
set -u

declare -A level=(
    [platform]=0 [foundation]=1 [dialogs]=2 [masters]=3 [sales]=4
    [pos]=5 [documents]=5 [cash]=5 [labels]=5 [shops]=5 [workshop]=5 [reports]=5 [importer]=5 [promo]=5
    [shell]=6
)
window_modules=(QtGui QtWidgets QtPrintSupport QtSerialPort)

qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || qmake6 -query QT_INSTALL_HEADERS 2>/dev/null)
if [[ -z "$qt_headers" || ! -d "$qt_headers/QtCore" ]]; then
    for d in /usr/include/*/qt6 /usr/include/qt6; do
        [[ -d "$d/QtCore" ]] && qt_headers=$d && break
    done
fi
if [[ -z "$qt_headers" || ! -d "$qt_headers/QtCore" ]]; then
    echo "check-includes: Qt's headers not found (qtpaths6)" >&2
    exit 2
fi

# "a/./b/../c" as "a/c"; a path that climbs above the root keeps its leading "..".
normalize() {
    local -a parts out=()
    local p
    IFS=/ read -ra parts <<<"$1"
    for p in "${parts[@]}"; do
        case "$p" in
        '' | .) ;;
        ..) if ((${#out[@]})) && [[ "${out[-1]}" != .. ]]; then unset 'out[-1]'; else out+=(..); fi ;;
        *) out+=("$p") ;;
        esac
    done
    local IFS=/
    REPLY="${out[*]}"
}

# Whether a header of Qt's, by the name it is included with, belongs to a window module.
window_module_header() {
    local name=$1 m
    for m in "${window_modules[@]}"; do
        [[ "$name" == "$m" || "$name" == "$m/"* || -e "$qt_headers/$m/$name" ]] && return 0
    done
    return 1
}

# Prints the broken rules of the tree under $1; returns 1 when there is any.
check_tree() {
    local root=$1 fail=0 hit file line text from dir quoted inc target to logic
    while IFS= read -r hit; do
        file=${hit%%:*}
        hit=${hit#*:}
        line=${hit%%:*}
        text=${hit#*:}
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            quoted=1
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            quoted=0
        else
            continue
        fi
        inc=${BASH_REMATCH[1]}
        from=${file%%/*}
        dir=.
        [[ "$file" == */* ]] && dir=${file%/*}
        logic=1
        [[ "$file" == */windows/* || "$file" == */main.cpp ]] && logic=0

        # A quoted name is looked up beside the file first, then from the root.
        normalize "$dir/$inc"
        target=$REPLY
        if ! ((quoted)) || { [[ ! -e "$root/$target" ]] && [[ "$inc" != .* ]]; }; then
            normalize "$inc"
            target=$REPLY
        fi
        to=${target%%/*}

        if [[ -n "${level[$to]+x}" ]]; then
            if [[ -n "${level[$from]+x}" && "$to" != "$from" ]] && ((level[$to] >= level[$from])); then
                echo "$file:$line: $from includes $to ($inc)"
                fail=1
            fi
            if ((logic)) && [[ "$target" == */windows/* ]]; then
                echo "$file:$line: logic includes a window header ($inc)"
                fail=1
            fi
        elif ((logic)) && ! ((quoted)) && [[ "$inc" == Q* ]] && window_module_header "$inc"; then
            echo "$file:$line: logic includes a window header of Qt (<$inc>)"
            fail=1
        fi
    done < <(cd "$root" && grep -rn --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include' . | sed 's|^\./||' | sort)
    return $fail
}

self_test() {
    local tmp expected found
    tmp=$(mktemp -d) || return 1
    # file, include line, broken?
    local cases=(
        'foundation/a.cpp|#include "masters/x.h"|y'
        'foundation/b.cpp|#include "platform/x.h"|n'
        'foundation/c.cpp|#include "x.h"|n'
        'pos/d.cpp|#include "documents/x.h"|y'
        'shell/e.cpp|#include "pos/x.h"|n'
        'dialogs/f.cpp|#include "../shell/x.h"|y'
        'documents/g.cpp|  #  include "shell/x.h"|y'
        'documents/h.cpp|// #include "shell/x.h"|n'
        'masters/i.h|#include <QWidget>|y'
        'cash/j.cpp|#include <QtWidgets/QLabel>|y'
        'labels/k.cpp|#include <QPainter>|y'
        'platform/l.cpp|#include <QStringView>|n'
        'masters/windows/m.cpp|#include <QWidget>|n'
        'shell/main.cpp|#include <QApplication>|n'
        'masters/n.cpp|#include "masters/windows/frmX.h"|y'
        'shell/windows/o.cpp|#include "masters/windows/frmX.h"|n'
        'masters/p.cpp|#include "sales/x.h"|y'
        'sales/q.cpp|#include "masters/x.h"|n'
        'sales/r.cpp|#include "pos/x.h"|y'
        'documents/s.cpp|#include "sales/x.h"|n'
        'cash/t.cpp|#include "pos/x.h"|y'
        'cash/u.cpp|#include "sales/x.h"|n'
    )
    local c file inc broken
    expected=()
    for c in "${cases[@]}"; do
        IFS='|' read -r file inc broken <<<"$c"
        mkdir -p "$tmp/$(dirname "$file")"
        printf '%s\n' "$inc" >>"$tmp/$file"
        [[ $broken == y ]] && expected+=("$file")
    done
    mkdir -p "$tmp/shell" "$tmp/masters/windows" && touch "$tmp/shell/x.h" "$tmp/masters/windows/frmX.h"
    found=$(check_tree "$tmp" | cut -d: -f1 | sort -u)
    rm -rf "$tmp"
    if [[ "$found" != "$(printf '%s\n' "${expected[@]}" | sort -u)" ]]; then
        echo "check-includes: the check itself is wrong; it found:" >&2
        echo "$found" >&2
        return 1
    fi
}

self_test || exit 2
src=${1:-$(dirname "$0")/../src}
[[ -d "$src" ]] || { echo "check-includes: no folder $src" >&2; exit 2; }
check_tree "$src" | sed 's|^|src/|'
exit "${PIPESTATUS[0]}"
