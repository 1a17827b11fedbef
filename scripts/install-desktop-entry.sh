#!/usr/bin/env bash
# Makes Stirpex a program of the desktop for this user (no root needed): a
# menu entry that opens databases, the database file type (*.gzk) with the
# program as its handler, the program's icon, and the guides written beside
# the program (the tutorials and the user guide, which the Help menu also
# finds in the program's data folder), all in the user's XDG data folder
# ($XDG_DATA_HOME, else ~/.local/share).
#
#     scripts/install-desktop-entry.sh /path/to/stirpex
set -euo pipefail
program=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data/applications" "$data/mime/packages" "$data/icons/hicolor/32x32/apps"

# The icon in each size the theme keeps, so that no menu or dock enlarges a small one.
python3 "$here/program_icon.py" "$(mktemp -d)/stirpex.ico" "$data/icons/hicolor/32x32/apps/stirpex.png" \
    "$data/icons/hicolor"

cat > "$data/mime/packages/stirpex.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-stirpex-database">
    <comment>Animal Database</comment>
    <glob pattern="*.gzk"/>
    <icon name="stirpex"/>
  </mime-type>
</mime-info>
XML

# The program path is quoted as the desktop entry format asks: \ " ` $ escaped
# inside the quotes, then every backslash doubled as in any of its texts.
exec_path=$(python3 -c 'import sys
p = sys.argv[1]
for c in "\\\"`$":
    p = p.replace(c, "\\" + c)
print(p.replace("\\", "\\\\"))' "$program")
cat > "$data/applications/stirpex.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Stirpex
GenericName=Animal Pedigree Database
Comment=Keep animals, pedigrees and breeders' contacts
Exec="$exec_path" %f
Icon=stirpex
Terminal=false
Categories=Office;Database;
MimeType=application/x-stirpex-database;
DESKTOP

# The guides, where the program looks for them when they are not beside it.
program_folder=$(dirname "$program")
mkdir -p "$data/stirpex"
if [ -d "$program_folder/Tutorial" ]; then
    cp -R "$program_folder/Tutorial" "$data/stirpex/"
fi
for guide in "$program_folder"/User-Guide-*.pdf; do
    if [ -f "$guide" ]; then
        cp "$guide" "$data/stirpex/"
    fi
done

if command -v update-mime-database >/dev/null; then
    update-mime-database "$data/mime" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null; then
    update-desktop-database "$data/applications" >/dev/null 2>&1 || true
fi
