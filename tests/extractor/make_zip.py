#!/usr/bin/env python3
"""Writes a ZIP archive with Python's zipfile, for the extractor's tests: entries of any name
(a hostile one too), stored or deflated, all stamped with one local date and time. Names are
stored byte for byte without the UTF-8 flag, as the archivers of DOS stored their code page 437
names.

Usage: make_zip.py ARCHIVE YEAR MONTH DAY HOUR MINUTE SECOND [METHOD NAME-HEX DATA-FILE]...
METHOD is "stored" or "deflated"; the name is given in hex so that any bytes pass.
"""

import sys
import zipfile


class RawName(zipfile.ZipInfo):
    """An entry whose name is written as the bytes it was given (zipfile would write a name
    that is not ASCII in UTF-8, and flag it so)."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("latin-1"), self.flag_bits


def main():
    archive = sys.argv[1]
    stamp = tuple(int(field) for field in sys.argv[2:8])
    entries = sys.argv[8:]
    methods = {"stored": zipfile.ZIP_STORED, "deflated": zipfile.ZIP_DEFLATED}
    with zipfile.ZipFile(archive, "w") as out:
        for at in range(0, len(entries), 3):
            method, name, path = entries[at : at + 3]
            info = RawName(bytes.fromhex(name).decode("latin-1"), stamp)
            info.compress_type = methods[method]
            with open(path, "rb") as data:
                out.writestr(info, data.read())


if __name__ == "__main__":
    main()
