#!/usr/bin/env python3
"""The shipped holiday sets against an outside calendar, Debian's python3-holidays.

Usage: holiday_sets_test.py HOLIDAY_SET_DATES SETS_FOLDER CODE...

For every set (SETS_FOLDER/CODE.txt) the dates of each of its holidays in 2001 to 2100, as
this system works them out (HOLIDAY_SET_DATES: the board tool's reading of the set and the
calendar), are looked up in python3-holidays' calendar of the country. A holiday whose date
python3-holidays does not list in some year, or at all, must be named in the set's notes,
with the reason:

    # Compared with python3-holidays 0.10 for 2001 to 2100, which lacks or dates otherwise:
    #   NAME: the reason,
    #     which may go on over lines like this one

and a holiday the notes name must differ, so that the notes say exactly where the two
calendars part.
"""
import re
import subprocess
import sys

import holidays

FIRST, LAST = 2001, 2100
# python3-holidays' names of the countries whose ISO code it does not take, and its options:
# Sweden and Norway would list every Sunday as a holiday.
PYTHON_CODE = {"FR": "FRA"}
OPTIONS = {"SE": {"include_sundays": False}, "NO": {"include_sundays": False}}
NOTES_START = "# Compared with python3-holidays"
NOTE = re.compile(r"^#   (\S[^:]*): (\S.*)$")
NOTE_GOES_ON = re.compile(r"^#     \S")


def notes(path):
    """The names the notes of the set at Path list, each with its reason."""
    listed = {}
    reading = False
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.rstrip("\n")
            if line.startswith(NOTES_START):
                reading = True
                continue
            if not reading:
                continue
            match = NOTE.match(line)
            if match:
                listed[match.group(1)] = match.group(2)
            elif not NOTE_GOES_ON.match(line):
                reading = False
    return listed


def our_dates(helper, path):
    """Name -> {year: "YYYY-MM-DD" or None}, in the set's order."""
    out = subprocess.run([helper, path, str(FIRST), str(LAST)], capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit(f"{path}: {out.stderr.strip()}")
    dates = {}
    for line in out.stdout.splitlines():
        name, date = line.split("\t")
        years = dates.setdefault(name, [])
        years.append(None if date == "-" else date)
    for name, years in dates.items():
        if len(years) != LAST - FIRST + 1:
            raise SystemExit(f"{path}: {name}: {len(years)} dates; two holidays of one name?")
    return dates


def main():
    helper, folder, codes = sys.argv[1], sys.argv[2], sys.argv[3:]
    faults = []
    for code in codes:
        path = f"{folder}/{code}.txt"
        name, years = PYTHON_CODE.get(code, code), range(FIRST, LAST + 1)
        if code in OPTIONS:
            theirs = getattr(holidays, name)(years=years, **OPTIONS[code])
        else:  # the whole country's holidays, no province's or state's
            theirs = holidays.CountryHoliday(name, years=years)
        listed = notes(path)
        ours = our_dates(helper, path)
        for name, reason in listed.items():
            if name not in ours:
                faults.append(f"{code}.txt: the notes name {name!r}, which the set does not hold")
        agreed = 0
        for name, years in ours.items():
            missing = [FIRST + k for k, date in enumerate(years)
                       if date is None or date not in theirs]
            if not missing:
                agreed += 1
                if name in listed:
                    faults.append(f"{code}.txt: {name!r} is in the notes, but python3-holidays "
                                  f"has its date in every year")
                continue
            if name not in listed:
                shown = ", ".join(str(y) for y in missing[:8])
                more = f" and {len(missing) - 8} more" if len(missing) > 8 else ""
                faults.append(f"{code}.txt: {name!r}: python3-holidays has no holiday on its "
                              f"date in {shown}{more} (not in the set's notes)")
        print(f"{code}: {len(ours)} holidays, {agreed} on python3-holidays' dates in every year, "
              f"{len(listed)} in the notes")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
