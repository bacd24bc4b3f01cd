#!/usr/bin/env python3
"""Reads a tmux capture (capture-pane -p -e) and answers what a cell holds.

    cells.py CAPTURE X Y [X Y ...]   prints "CHAR FG BG" for each cell (1-based X, Y)

FG and BG are SGR colour numbers as tmux sends them (30-37, 90-97, 40-47; 39 and 49 for the
defaults); a bold cell prints its foreground with a "b" suffix.
"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse(text):
    grid = []
    fg, bg, bold = 39, 49, False  # tmux carries the attributes from one line to the next
    for line in text.split("\n"):
        row = []
        pos = 0
        for m in SGR.finditer(line):
            for ch in line[pos:m.start()]:
                row.append((ch, fg, bg, bold))
            pos = m.end()
            params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg, bold = 39, 49, False
                elif p == 1:
                    bold = True
                elif p == 22:
                    bold = False
                elif 30 <= p <= 37 or 90 <= p <= 97 or p == 39:
                    fg = p
                elif 40 <= p <= 47 or 100 <= p <= 107 or p == 49:
                    bg = p
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    n = params[i + 2]
                    value = (30 + n if n < 8 else 90 + n - 8) if n < 16 else n
                    if p == 38:
                        fg = value
                    else:
                        bg = value + 10 if n < 16 else n
                    i += 2
                i += 1
        for ch in line[pos:]:
            row.append((ch, fg, bg, bold))
        grid.append(row)
    return grid


def main():
    grid = parse(open(sys.argv[1], encoding="utf-8").read())
    args = sys.argv[2:]
    for x, y in zip(args[0::2], args[1::2]):
        row = grid[int(y) - 1] if int(y) - 1 < len(grid) else []
        ch, fg, bg, bold = row[int(x) - 1] if int(x) - 1 < len(row) else (" ", 39, 49, False)
        print(f"{ch} {fg}{'b' if bold else ''} {bg}")


main()
