#!/usr/bin/python3
"""Writes the manual page tavro(1) from the command's own help, so that it
follows the command: `tavro --help` gives the name, synopsis, description and
options, and every subcommand that a help lists (those of `tavro ltc` too)
gets a section of its own from its `--help`: its usage, arguments, options,
text and examples. Each "Exit status:" text goes to the one EXIT STATUS
section: the command's list, then what a subcommand says of its own.

Options and arguments become tagged paragraphs, which man fills to the
reader's width; examples stay as written, broken where they would pass 80
columns. The page is UTF-8, as the help is.

  manpage.py TAVRO VERSION OUTPUT
"""

import os
import re
import subprocess
import sys
import time
from dataclasses import dataclass, field

SECTION = re.compile(r"^(Positionals|Options|Subcommands):$")
# CLI11 writes an entry's tag from column 2 and its text from column 30, or
# on the next lines when the tag is longer.
ENTRY = re.compile(r"^  (\S.*?)(?: {2,}(\S.*))?$")
CONTINUED = re.compile(r"^ {30}(\S.*)$")
LABEL = re.compile(r"^(Examples?|Exit status):")
# Example lines: what stays on the page is at most this wide, after the
# 7-column indent of a section and the 4 of the example block.
EXAMPLE_WIDTH = 80 - 7 - 4


@dataclass
class Help:
    path: list  # the words after "tavro"
    summary: str = ""
    usage: str = ""
    sections: dict = field(default_factory=dict)  # name -> [(tag, text)]
    paragraphs: list = field(default_factory=list)  # of the text after the lists
    examples: list = field(default_factory=list)
    exit_status: list = field(default_factory=list)  # lines


def read_help(tavro, path):
    text = subprocess.run([tavro, *path, "--help"], capture_output=True, check=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.decode("utf-8")
    help, lines = Help(path), text.split("\n")
    section, paragraph, i = None, [], 0
    help.summary = lines[0].strip()
    while i < len(lines):
        line = lines[i].rstrip()
        i += 1
        if i == 1:
            continue
        if line.startswith("Usage: "):
            help.usage = line[len("Usage: "):]
        elif SECTION.match(line):
            section = help.sections.setdefault(SECTION.match(line).group(1), [])
        elif section is not None and line:
            tag, entry = ENTRY.match(line).groups()
            words = [entry] if entry else []
            while i < len(lines) and CONTINUED.match(lines[i]):
                words.append(CONTINUED.match(lines[i]).group(1))
                i += 1
            section.append((tag, " ".join(words)))
        elif not line or LABEL.match(line):
            # A blank line ends a paragraph, and a label starts one.
            section = None
            if paragraph:
                help.paragraphs.append(paragraph)
            paragraph = [line] if line else []
        else:
            paragraph.append(line)
    if paragraph:
        help.paragraphs.append(paragraph)

    kept = []
    for paragraph in help.paragraphs:
        first = paragraph[0]
        if first.startswith("Exit status:"):
            help.exit_status = [first[len("Exit status:"):].strip()] + paragraph[1:]
            help.exit_status = [line for line in help.exit_status if line]
        elif first.startswith("Example"):
            rest = first.split(":", 1)[1].strip()
            # As the help aligns them, less its indent: an answer on a line
            # of its own stays under the answers of the other lines.
            help.examples += ([rest] if rest else []) + [line[2:] if line.startswith("  ") else line
                                                         for line in paragraph[1:]]
        else:
            kept.append(paragraph)
    help.paragraphs = kept
    return help


def escape(text):
    """Text for roff: backslashes, minus signs (so that options copy as
    typed) and a leading dot or quote."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text)


def tag(entry):
    """An option's or argument's tag: its names bold, the rest italic."""
    names, _, rest = entry.partition(" ")
    return f"\\fB{escape(names)}\\fR" + (f" \\fI{escape(rest)}\\fR" if rest else "")


def example_lines(example):
    """An example as lines of at most EXAMPLE_WIDTH: its answer under it when
    both do not fit, and a long command broken with a backslash."""
    if len(example) <= EXAMPLE_WIDTH:
        return [example]
    command, *answer = re.split(r" {2,}", example.strip(), maxsplit=1)
    lines, line = [], ""
    for word in command.split(" "):
        if line and len(line) + 1 + len(word) > EXAMPLE_WIDTH - 2:
            lines.append(line + " \\")
            line = "    " + word
        else:
            line = f"{line} {word}" if line else word
    return lines + [line] + ["    " + text for text in answer]


def write_section(out, help, top):
    name = " ".join(["tavro", *help.path])
    out.append(f'.SS "{escape(name)}"')
    out.append(escape(help.summary) + ".")
    out.append(".PP")
    out.append(f"\\fB{escape(name)}\\fR {escape(help.usage.split(name, 1)[-1].strip())}")
    for section in ("Positionals", "Subcommands", "Options"):
        for entry, text in help.sections.get(section, []):
            if entry == "-h,--help":
                continue
            out += [".TP", tag(entry), escape(text)]
    for paragraph in help.paragraphs:
        if paragraph not in top.paragraphs:
            out += [".PP", escape(" ".join(line.strip() for line in paragraph))]
    if help.examples:
        out += [".PP", "Examples:", ".RS 4", ".nf"]
        for example in help.examples:
            out += [escape(line) for line in example_lines(example)]
        out += [".fi", ".RE"]


def main():
    tavro, version, output = sys.argv[1:4]
    top = read_help(tavro, [])
    helps, queue = [], [[entry] for entry, _ in top.sections.get("Subcommands", [])]
    while queue:
        help = read_help(tavro, queue.pop(0))
        helps.append(help)
        queue[:0] = [help.path + [entry] for entry, _ in help.sections.get("Subcommands", [])]
    if not helps or not top.exit_status:
        sys.exit(f"{sys.argv[0]}: {tavro} --help lists no subcommands or no exit status")

    date = time.strftime("%B %Y", time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))))
    out = [f'.TH TAVRO 1 "{date}" "tavro {escape(version)}" "User Commands"',
           ".nh", ".ad l", ".SH NAME", f"tavro \\- {escape(top.summary[0].lower() + top.summary[1:].rstrip('.'))}",
           ".SH SYNOPSIS", f"\\fBtavro\\fR \\fISUBCOMMAND\\fR [\\fIOPTIONS\\fR] [\\fIINPUT\\fR...]",
           ".SH DESCRIPTION"]
    for paragraph in top.paragraphs:
        if not paragraph[0].startswith("Run "):
            out += [".PP", escape(" ".join(line.strip() for line in paragraph))]
    out.append(".SH OPTIONS")
    for entry, text in top.sections.get("Options", []):
        out += [".TP", tag(entry), escape(text)]
    out.append(".SH SUBCOMMANDS")
    for help in helps:
        write_section(out, help, top)
    out.append(".SH EXIT STATUS")
    # "  N  meaning", its text going on on the lines below that start with no number.
    statuses = []
    for line in top.exit_status:
        numbered = re.match(r"(\d+)\s+(.*)", line.strip())
        if numbered:
            statuses.append(list(numbered.groups()))
        elif statuses:
            statuses[-1][1] += " " + line.strip()
    for status, meaning in statuses:
        out += [".TP", f"\\fB{status}\\fR", escape(meaning) + ("" if meaning[-1] in ".;:" else ".")]
    own = [help for help in helps if help.exit_status and help.exit_status != top.exit_status]
    if own:
        out += [".PP", "What each status means for a subcommand that says so:"]
        for help in own:
            out += [".TP", f"\\fBtavro {escape(' '.join(help.path))}\\fR",
                    escape(" ".join(line.strip() for line in help.exit_status))]

    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
