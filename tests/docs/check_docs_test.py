#!/usr/bin/python3
"""The documentation check fails on each way a page can be wrong, and only
on those: a page of faults gives exactly its faults, a page of right blocks
none. A check that passed everything would let every page drift.

  check_docs_test.py TAVRO
"""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_docs.py")

RIGHT = """\
```
$ tavro format 2880000 --fps 25 --format frames
1500
$ mkdir made
$ ls
made
$ tavro parse 00:00:00:30 >/dev/null 2>&1 || echo refused
refused
```

```python
>>> 6 * 7
42
```

```python
print("printed")
```

<!-- output -->
```
printed
```

<!-- not run: it would install packages -->
```sh
apt install tavro
```
"""

# Each fault, and the words of the report that must name it.
FAULTS = [
    ("```\n$ tavro format 2880000 --fps 25 --format frames\n1501\n```\n", "-1501"),
    ("```\n$ tavro parse 00:00:00:30 2>/dev/null\n\n```\n", "and prints no error"),
    ("```\n$ echo out; echo err >&2\nout\nerr\n```\n", "exits with 0 but writes to standard error"),
    ("```python\n>>> 6 * 7\n41\n```\n", "its Python examples differ"),
    ("```python\nprint('more')\n```\n", "prints what the page does not show"),
    ("```python\nraise SystemExit(3)\n```\n", "exits with 3"),
    ("```cpp\nint main() {}\n```\n", "neither run nor marked"),
    ("<!-- not run: -->\n```sh\nmake\n```\n", "says no reason"),
    ("<!-- output -->\n```\nalone\n```\n", "follows no program"),
    ("```js\nconsole.log(1)\n```\n", "nothing given to run it with"),
]


def check(tavro, folder):
    return subprocess.run([sys.executable, CHECK, "--tavro", tavro, "--python-path", folder, folder],
                          capture_output=True, text=True)


def main():
    tavro = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "right.md"), "w") as f:
            f.write(RIGHT)
        result = check(tavro, folder)
        if result.returncode != 0 or "4 command lines, 2 Python" not in result.stdout:
            failures.append(f"a right page is refused:\n{result.stdout}{result.stderr}")
        for page, words in FAULTS:
            with open(os.path.join(folder, "right.md"), "w") as f:
                f.write(RIGHT + "\n" + page)
            result = check(tavro, folder)
            if result.returncode != 1 or words not in result.stdout or "1 differences" not in result.stdout:
                failures.append(f"the fault {page!r} is not reported as {words!r}:\n{result.stdout}{result.stderr}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"the documentation check passes a right page and reports each of {len(FAULTS)} faults alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
