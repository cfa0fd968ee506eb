#!/usr/bin/env bash
# Installs Vendaro's launcher for the current user: a .desktop entry in the user's applications
# folder and the program's icon in the user's icon theme.
#   install-desktop.sh PROGRAM    PROGRAM: the built vendaro executable
set -euo pipefail

program=$(realpath "${1:?usage: install-desktop.sh PROGRAM}")
here=$(cd "$(dirname "$0")" && pwd)
icon_src="$here/../resources/vendaro.png"
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
apps="$data_home/applications"
icons="$data_home/icons/hicolor/256x256/apps"

mkdir -p "$apps" "$icons"
cmp -s "$icon_src" "$icons/vendaro.png" || install -m 644 "$icon_src" "$icons/vendaro.png"

# Exec takes the path quoted as the desktop entry format asks: '"', '`', '$' and '\' get a
# backslash for the quoting, and every backslash is doubled for the string; '%' is doubled.
quoted=${program//\\/\\\\\\\\}
quoted=${quoted//\"/\\\\\"}
quoted=${quoted//\`/\\\\\`}
quoted=${quoted//\$/\\\\\$}
quoted=${quoted//%/%%}
tmp=$(mktemp "$apps/.vendaro.XXXXXX")
cat >"$tmp" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Vendaro
GenericName=Punto de venta y facturación
Comment=Terminal punto de venta, tickets, facturas y almacén para el pequeño comercio
Exec="$quoted"
Icon=vendaro
Terminal=false
Categories=Office;Finance;
StartupWMClass=vendaro
DESKTOP
# An unchanged entry stays as it is: `make run` on a built tree passes here at each start.
if cmp -s "$tmp" "$apps/vendaro.desktop"; then
    rm -f "$tmp"
    exit 0
fi
chmod 644 "$tmp"
mv -f "$tmp" "$apps/vendaro.desktop"
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$apps" || true
fi
