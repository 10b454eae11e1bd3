#!/usr/bin/python3
"""The installed package's RECORD: written by the install, read to remove it.

  dist_info.py record SITE DIST_INFO FILE...
      writes SITE/DIST_INFO/RECORD: each FILE (a path relative to SITE, as
      installed) with its sha256 and size, and RECORD itself, as pip writes it.
  dist_info.py remove SITE
      removes what the RECORD of SITE/tavro-*.dist-info lists (and the
      bytecode Python made of the listed .py files, as pip does), then the
      folders that this leaves empty. Only an install that this script recorded
      (INSTALLER "cmake") is removed; any other file stays where it is.
"""

import base64
import csv
import hashlib
import pathlib
import sys

INSTALLER = "cmake"


def digest(path):
    sha = hashlib.sha256(path.read_bytes()).digest()
    return "sha256=" + base64.urlsafe_b64encode(sha).rstrip(b"=").decode()


def record(site, dist_info, files):
    site = pathlib.Path(site)
    rows = []
    for name in files:
        path = site / name
        if not path.is_symlink() and not path.is_file():
            sys.exit(f"dist_info.py: {path} was to be installed but is not there")
        rows.append((name, "", "") if path.is_symlink() else (name, digest(path), str(path.stat().st_size)))
    rows.append((f"{dist_info}/RECORD", "", ""))
    target = site / dist_info / "RECORD"
    temporary = target.with_name("RECORD.tmp")
    with temporary.open("w", newline="") as out:
        csv.writer(out, lineterminator="\n").writerows(rows)
    temporary.replace(target)


def inside(site, name):
    path = site / name
    if pathlib.PurePosixPath(name).is_absolute() or ".." in pathlib.PurePosixPath(name).parts:
        sys.exit(f"dist_info.py: RECORD names {name}, which is not inside {site}; nothing removed")
    return path


def remove(site):
    site = pathlib.Path(site)
    installs = sorted(site.glob("tavro-*.dist-info"))
    if not installs:
        print(f"no tavro install in {site}: nothing to remove")
        return
    for dist_info in installs:
        installer = dist_info / "INSTALLER"
        if not installer.is_file() or installer.read_text().strip() != INSTALLER:
            sys.exit(f"dist_info.py: {dist_info} was not installed by make python-install "
                     f"(its INSTALLER is not {INSTALLER!r}); nothing removed")
        with (dist_info / "RECORD").open(newline="") as rows:
            listed = [inside(site, row[0]) for row in csv.reader(rows) if row]
        bytecode = [pyc for path in listed if path.suffix == ".py"
                    for pyc in path.parent.glob(f"__pycache__/{path.stem}.*.pyc")]
        folders = set()
        for path in listed + bytecode:
            if path.is_symlink() or path.exists():
                path.unlink()
                print(f"removed {path}")
            folders.add(path.parent)
        # The deepest first, and only those left empty: a file someone else put there keeps its folder.
        for folder in sorted(folders, key=lambda f: len(f.parts), reverse=True):
            if folder != site and folder.is_dir() and not any(folder.iterdir()):
                folder.rmdir()
                print(f"removed {folder}/")


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "record":
        record(arguments[1], arguments[2], arguments[3:])
    elif len(arguments) == 2 and arguments[0] == "remove":
        remove(arguments[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
