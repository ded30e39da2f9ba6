#!/usr/bin/env bash
# Plays a short game on the headless host and keeps four of its screens as PNG pictures for the
# README: the first setup panel, the board, an answer with the team that pressed first, and the
# game-over menu (and the board chooser as a fifth).
#   screenshots.sh RUNNER OUTDIR     RUNNER is the quibblex-script program
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 RUNNER OUTDIR" >&2
  exit 2
fi
runner=$1
outdir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/tour.qxs" <<'SCRIPT'
# The first setup panel, as the moderator first sees it.
snap setup
# Two teams: Q for the OWLS, Z for the FOXES; a 30-minute clock; sound on.
key 2 q o w l s enter space z f o x e s enter space y 3 0 y
snap chooser
# The Sample board, the cursor moved one cell to the right.
key enter right
snap board
# BIRDS for 100: the answer, and the FOXES were first.
key enter z
snap answer
key space
# Through the help menu's quit question to the game-over menu.
key f1 q y
snap gameover
key q
SCRIPT

summary=$("$runner" "$work/tour.qxs" --out "$work/out")
case "$summary" in
  "program ended (Q in the game-over menu) with status 0"*) ;;
  *)
    echo "screenshots: the tour did not end as planned: $summary" >&2
    exit 1
    ;;
esac

mkdir -p "$outdir"
for name in setup chooser board answer gameover; do
  cp "$work/out/$name.png" "$outdir/$name.png"
done
echo "screenshots: setup, chooser, board, answer and gameover written to $outdir"
