#!/usr/bin/python3
"""Runs every command and code block of README.md and docs/*.md and compares
what it prints with what the page prints.

A fenced block is one of:
  - commands: lines "$ COMMAND" (a line ending in a backslash goes on on the
    next), each followed by its output as printed: its standard output, then
    its standard error. The commands of a page run in order in one bash, in a
    scratch folder of the page's own, with standard input empty. A command
    whose output shows no standard error must exit 0, one that shows some
    must not.
  - Python (```python): ">>> " examples are a doctest, one per page, so a
    later block sees the names of an earlier one; a block without them is a
    program. JavaScript (```js): a program, an ES module (CommonJS when it
    calls require and imports nothing) beside a node_modules/tavro of the
    package. A program must print exactly the block marked "<!-- output -->"
    that follows it, or nothing when none does.
  - marked "<!-- consumer: DIR/FILE -->": a file of a program that
    tests/consumer/check.sh builds against an install and the packages.
  - marked "<!-- not run: REASON -->": shown, not run, for the reason given.
Any other block fails the check, so that no block goes unchecked unnoticed.
Each kind runs where its surface is built; --leave KIND names a kind that
another run checks (JavaScript in make test-wasm).

  check_docs.py [--tavro TAVRO] [--python-path DIR] [--node-package DIR]
                [--leave KIND]... [--only KIND] PAGE.md|FOLDER...
"""

import argparse
import difflib
import os
import re
import shlex
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

KINDS = ("commands", "python", "javascript")
FENCE = re.compile(r"^```([A-Za-z0-9_+-]*)\s*$")
MARKER = re.compile(r"^<!--\s*(consumer|not run|output)\s*(?::\s*(.*?))?\s*-->\s*$")


@dataclass
class Block:
    path: str
    line: int  # of the opening fence
    language: str
    lines: list
    marker: str = ""
    marker_text: str = ""
    output: "Block | None" = None  # the "<!-- output -->" block that follows a program

    @property
    def where(self):
        return f"{self.path}:{self.line}"


@dataclass
class Page:
    path: str
    blocks: list = field(default_factory=list)


def read_page(path):
    page = Page(path)
    with open(path, encoding="utf-8") as f:
        text = f.read().split("\n")
    marker, marker_text, i = "", "", 0
    while i < len(text):
        line = text[i]
        found = MARKER.match(line)
        fence = FENCE.match(line)
        if found:
            marker, marker_text = found.group(1), found.group(2) or ""
        elif fence:
            end = i + 1
            while end < len(text) and text[end].rstrip() != "```":
                end += 1
            if end == len(text):
                sys.exit(f"{path}:{i + 1}: the block is not closed")
            page.blocks.append(Block(path, i + 1, fence.group(1), text[i + 1 : end], marker, marker_text))
            marker, marker_text, i = "", "", end
        elif line.strip():
            marker = ""  # a marker stands right before its block
        i += 1
    return page


def kind_of(block):
    if block.marker in ("consumer", "not run", "output"):
        return block.marker
    if block.language in ("", "sh", "console") and any(line.startswith("$ ") for line in block.lines):
        return "commands"
    if block.language == "python":
        return "python"
    if block.language in ("js", "javascript"):
        return "javascript"
    return None


def pair_outputs(page, problems):
    """Hands each output block to the program before it."""
    kept = []
    for block in page.blocks:
        if block.marker == "output":
            if not kept or kind_of(kept[-1]) not in ("python", "javascript") or kept[-1].output:
                problems.append(f"{block.where}: an output block that follows no program")
            else:
                kept[-1].output = block
        else:
            kept.append(block)
    page.blocks = kept


def split_commands(block, problems):
    """The block's (line, command, expected output) in order."""
    commands, lines, i = [], block.lines, 0
    if lines and not lines[0].startswith("$ "):
        problems.append(f"{block.where}: text before the first command: {lines[0]!r}")
    while i < len(lines):
        if not lines[i].startswith("$ "):
            i += 1
            continue
        number, command = block.line + 1 + i, lines[i][2:]
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command = command[:-1] + "\n" + lines[i]
        i += 1
        expected = []
        while i < len(lines) and not lines[i].startswith("$ "):
            expected.append(lines[i])
            i += 1
        commands.append((number, command, "".join(line + "\n" for line in expected)))
    return commands


def excerpt(text, width=200, lines=30):
    """A program's own report, short enough to read: a stack trace can quote a
    line of megabytes."""
    kept = [line if len(line) <= width else f"{line[:width]}... ({len(line) - width} more characters)"
            for line in text.splitlines()[:lines]]
    return "".join(line + "\n" for line in kept)


def differences(expected, actual):
    return "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                        "as printed", "as run"))


def run_commands(page, blocks, scratch, env, problems):
    commands = [(block, c) for block in blocks for c in split_commands(block, problems)]
    if not commands:
        return 0
    # One bash for the page, so that a command sees what an earlier one made;
    # each command's streams and status go to files of its own.
    script = ["cd " + shlex.quote(scratch)]
    for n, (_, (_, command, _)) in enumerate(commands):
        script.append(f"{{ {command}\n}} </dev/null >.out{n} 2>.err{n}; echo $? >.status{n}")
    result = subprocess.run(["bash", "--norc", "--noprofile"], input="\n".join(script) + "\n",
                            text=True, env=env, capture_output=True)
    if result.returncode != 0:
        problems.append(f"{page.path}: the commands' shell ended with {result.returncode}: {result.stderr}")
        return len(commands)
    for n, (block, (number, command, expected)) in enumerate(commands):
        def read(name):
            with open(os.path.join(scratch, f"{name}{n}"), encoding="utf-8", errors="backslashreplace") as f:
                return f.read()
        out, err, status = read(".out"), read(".err"), int(read(".status"))
        where = f"{page.path}:{number}: $ {command}"
        if out + err != expected:
            problems.append(f"{where}\n{differences(expected, out + err)}")
        elif status != 0 and not err:
            problems.append(f"{where}\nexits with {status} and prints no error")
        elif status == 0 and err:
            problems.append(f"{where}\nexits with 0 but writes to standard error")
    return len(commands)


def run_program(block, command, env, scratch, problems):
    result = subprocess.run(command, cwd=scratch, env=env, capture_output=True, text=True)
    expected = "".join(line + "\n" for line in block.output.lines) if block.output else ""
    if result.returncode != 0:
        problems.append(f"{block.where}: exits with {result.returncode}\n{excerpt(result.stdout + result.stderr)}")
    elif result.stdout != expected:
        problems.append(f"{block.where}: prints what the page does not show\n"
                        f"{differences(expected, result.stdout)}{excerpt(result.stderr)}")


def run_python(page, blocks, scratch, env, problems):
    doctests = [b for b in blocks if any(line.lstrip().startswith(">>> ") for line in b.lines)]
    for n, block in enumerate(b for b in blocks if b not in doctests):
        program = os.path.join(scratch, f"block{n}.py")
        with open(program, "w", encoding="utf-8") as f:
            f.write("\n".join(block.lines) + "\n")
        run_program(block, [sys.executable, program], env, scratch, problems)
    if doctests:
        # The page with every line outside its doctest blocks blanked, so that
        # doctest's report gives the page's own line numbers.
        with open(page.path, encoding="utf-8") as f:
            lines = [""] * len(f.read().split("\n"))
        for block in doctests:
            lines[block.line : block.line + len(block.lines)] = block.lines
        name = os.path.join(scratch, os.path.basename(page.path) + ".doctest")
        with open(name, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        result = subprocess.run([sys.executable, "-m", "doctest", name], cwd=scratch, env=env,
                                capture_output=True, text=True)
        if result.returncode != 0:
            problems.append(f"{page.path}: its Python examples differ (at the page's line numbers)\n{result.stdout}{result.stderr}")
    return len(blocks)


def run_javascript(page, blocks, scratch, env, package, problems):
    modules = os.path.join(scratch, "node_modules")
    os.makedirs(modules, exist_ok=True)
    if not os.path.exists(os.path.join(modules, "tavro")):
        os.symlink(os.path.abspath(package), os.path.join(modules, "tavro"))
    for n, block in enumerate(blocks):
        text = "\n".join(block.lines) + "\n"
        common = "require(" in text and not re.search(r"^\s*import\b", text, re.M)
        program = os.path.join(scratch, f"block{n}.{'cjs' if common else 'mjs'}")
        with open(program, "w", encoding="utf-8") as f:
            f.write(text)
        run_program(block, ["node", program], env, scratch, problems)
    return len(blocks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tavro", help="the tavro command that the command lines run")
    parser.add_argument("--python-path", help="the folder that holds the Python package tavro")
    parser.add_argument("--node-package", help="the folder of the npm package tavro, unpacked")
    parser.add_argument("--leave", action="append", default=[], choices=KINDS,
                        help="a kind of block that another run checks")
    parser.add_argument("--only", choices=KINDS, help="check this kind of block alone")
    parser.add_argument("pages", nargs="+", help="pages, or folders whose *.md pages to check")
    args = parser.parse_args()
    pages = []
    for path in args.pages:
        if os.path.isdir(path):
            pages += sorted(os.path.join(path, name) for name in os.listdir(path) if name.endswith(".md"))
        else:
            pages.append(path)

    runners = {"commands": args.tavro, "python": args.python_path, "javascript": args.node_package}
    left = set(KINDS) - {args.only} if args.only else set(args.leave)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    env.pop("LANGUAGE", None)
    if args.tavro:
        env["PATH"] = os.path.dirname(os.path.abspath(args.tavro)) + os.pathsep + env["PATH"]
    if args.python_path:
        env["PYTHONPATH"] = os.path.abspath(args.python_path)

    problems, counts = [], {kind: 0 for kind in KINDS + ("consumer", "not run", "left")}
    for path in pages:
        page = read_page(path)
        pair_outputs(page, problems)
        by_kind = {kind: [] for kind in KINDS}
        for block in page.blocks:
            kind = kind_of(block)
            if kind == "not run" and not block.marker_text:
                problems.append(f"{block.where}: a block not run says no reason")
            elif kind in ("consumer", "not run"):
                counts[kind] += 1
            elif kind is None:
                problems.append(f"{block.where}: a ```{block.language} block that is neither run nor marked")
            elif kind in left:
                counts["left"] += 1
            elif not runners[kind]:
                problems.append(f"{block.where}: a {kind} block, and nothing given to run it with")
            else:
                by_kind[kind].append(block)
        with tempfile.TemporaryDirectory(prefix="tavro-docs-") as scratch:
            counts["commands"] += run_commands(page, by_kind["commands"], scratch, env, problems)
            counts["python"] += run_python(page, by_kind["python"], scratch, env, problems)
            if by_kind["javascript"]:
                counts["javascript"] += run_javascript(page, by_kind["javascript"], scratch, env,
                                                       args.node_package, problems)

    for problem in problems:
        print(problem.rstrip() + "\n")
    print(f"{len(pages)} pages: {counts['commands']} command lines, {counts['python']} Python and "
          f"{counts['javascript']} JavaScript blocks run; {counts['consumer']} consumer files built by the "
          f"consumer check, {counts['left']} blocks left to another run, {counts['not run']} marked not run")
    if problems:
        print(f"{len(problems)} differences between the pages and what they print")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
