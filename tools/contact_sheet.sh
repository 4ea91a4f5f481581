#!/bin/sh
# Writes one contact sheet of every clip file of the game folder.
# Usage: contact_sheet.sh <clipview> <game folder> <out.png>
set -e
cd "$2"
find clp -name '*.clp' | LC_ALL=C sort | xargs "$1" "$3"
