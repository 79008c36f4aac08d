#!/usr/bin/env python3
"""Fails when a file of a target includes a folder its target does not link.

usage: IncludeLayerCheck.py <root> <folders file> <check file> [<stamp>]

The folders file has a line "<folder> <library>" for each library's folder
(relative to the root). The check file describes one target:
  target <name>
  allow <library>...     the target and what it links, directly or not
  file <path>            a file to read
  headers <folder>       every header of the folder, read as files
  borrow <path>          a header it may include without linking its library
An include is resolved as the compiler resolves it (beside the including
file, then from the root); one of a file in no library's folder, or of a
library's folder the target does not link, is printed with its file and
line, and the exit status is 1. Includes of files outside the tree (a
dependency's headers) are not ours to check. With no fault the stamp is
written, so the build runs the check again only when a file changed.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def owner(path, folders):
    """The library whose folder holds path (longest folder first), or None."""
    for parent in [path.parents[i] for i in range(len(path.parents) - 1)]:
        if str(parent) in folders:
            return folders[str(parent)]
    return None


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    folders = {}
    for line in pathlib.Path(sys.argv[2]).read_text().splitlines():
        if line.strip():
            folder, library = line.split()
            folders[folder] = library
    target, allowed, files, borrowed = "", set(), [], set()
    for line in pathlib.Path(sys.argv[3]).read_text().splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "target":
            target = rest
        elif kind == "allow":
            allowed.update(rest.split())
        elif kind == "file":
            files.append(root / rest)
        elif kind == "headers":
            files.extend(sorted((root / rest).glob("*.h")))
        elif kind == "borrow":
            borrowed.add(rest)
    faults = []
    for file in files:
        if not file.exists():
            continue
        for number, text in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            name = match.group(1)
            found = next((candidate for candidate in (file.parent / name, root / name) if candidate.exists()), None)
            if found is None:
                continue
            found = found.resolve()
            if root not in found.parents:
                continue
            path = found.relative_to(root)
            if str(path) in borrowed:
                continue
            library = owner(path, folders)
            if library is None:
                faults.append(f'{file.relative_to(root)}:{number}: includes "{name}", which is in no library\'s folder')
            elif library not in allowed:
                faults.append(f'{file.relative_to(root)}:{number}: includes "{name}" of {library}, '
                              f'which {target} does not link')
    for fault in faults:
        print(fault)
    if faults:
        print(f"{target} may include only the folders of: {' '.join(sorted(allowed))} "
              "(add the library to its links, or reach the upper layer through a callback it registers)")
        return 1
    if len(sys.argv) > 4:
        pathlib.Path(sys.argv[4]).write_text("")
    return 0


if __name__ == "__main__":
    sys.exit(main())
