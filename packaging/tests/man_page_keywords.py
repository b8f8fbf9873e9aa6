#!/usr/bin/env python3
"""Compares what a program's --help lists, or a library's exports, with its manual page.

    man_page_keywords.py PROGRAM MANPAGE
    man_page_keywords.py --symbols SYMBOLS MANPAGE

The keywords of --help are the words that begin its lines indented by two spaces ("  COMn",
"  AUTOLOAD=<file> load ...", "  -h, --help", "  VANTOR  VANTORDLL/USB  VARIABLE"), up to the
first word that is not a keyword; its exit statuses are its lines "  N  meaning". A program
with commands lists them in a paragraph "Commands:", one per line ("  detect   probe ..."):
each must be a term of the page's COMMANDS section, and the keywords of "PROGRAM COMMAND
--help" count as well. Each keyword must be the term of a tagged paragraph (.TP) of the manual
page, each exit status one of the EXIT STATUS section, and every term of the OPTIONS section
must be one of the keywords, so neither side can gain or lose a keyword alone. Placeholders are
compared without their brackets: --help's "VCLOCK=<rate>HZ" is the page's
\\fBVCLOCK=\\fIrate\\fBHZ.

With --symbols, the keywords are a library's exported names, one a line of SYMBOLS: each must
be a term of the page, and every term of its FUNCTIONS section one of them.
"""

import re
import shlex
import subprocess
import sys

KEYWORD = re.compile(r"^(?:[A-Z0-9./_]+(?:=\S*|n)?|--?[a-z][a-z-]*)$")
STATUS = re.compile(r"^  (\d+)  \S")
ALTERNATING = {"BI", "BR", "IB", "IR", "RB", "RI"}


def help_commands(text):
    """The first words of the lines of the paragraph "Commands:"."""
    commands = []
    inside = False
    for line in text.splitlines():
        if line == "Commands:":
            inside = True
        elif not line.strip():
            inside = False
        elif inside and line.startswith("  ") and not line.startswith("   "):
            commands.append(line.split()[0])
    return commands


def help_keywords(text):
    keywords = set()
    statuses = set()
    inside_commands = False
    for line in text.splitlines():
        if line == "Commands:" or not line.strip():
            inside_commands = line == "Commands:"
            continue
        if inside_commands:
            continue
        if not line.startswith("  ") or line.startswith("   "):
            continue
        status = STATUS.match(line)
        if status:
            statuses.add(status.group(1))
            continue
        for word in line.split():
            word = word.rstrip(",")
            if not KEYWORD.match(word):
                break
            keywords.add(word.replace("<", "").replace(">", ""))
    return keywords, statuses


def plain(text):
    """A line of roff text without its escapes."""
    text = re.sub(r"\\f(\(..|\[[^]]*\]|.)", "", text)
    text = text.replace("\\(dq", '"').replace("\\&", "").replace("\\-", "-")
    return text.replace("\\e", "\\")


def render(line):
    """A macro line's text as the reader sees it; other lines as they are."""
    match = re.match(r"^\.([A-Z]{1,2})(?:\s+(.*))?$", line)
    if not match:
        return plain(line)
    macro, rest = match.group(1), match.group(2) or ""
    try:
        arguments = shlex.split(rest.replace("\\", "\\\\"))
    except ValueError:
        arguments = rest.split()
    joiner = "" if macro in ALTERNATING else " "
    return plain(joiner.join(arguments))


def tagged_terms(page):
    """{section: set of the words of its .TP tags}."""
    terms = {}
    section = ""
    lines = page.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            section = render(line).strip()
        elif line.startswith(".TP") and i + 1 < len(lines):
            words = re.split(r"[\s,|]+", render(lines[i + 1]).strip())
            terms.setdefault(section, set()).update(word for word in words if word)
    return terms


def run_help(program, *command):
    return subprocess.run([program, *command, "--help"], capture_output=True, text=True,
                          check=True).stdout


def compare_program(program, terms):
    usage = run_help(program)
    keywords, statuses = help_keywords(usage)
    commands = help_commands(usage)
    for command in commands:
        keywords |= help_keywords(run_help(program, command))[0]
    everywhere = set().union(*terms.values())
    faults = []
    if not keywords:
        faults.append("--help lists no keyword")
    faults += [f"{k}: in --help, not a term of the page" for k in sorted(keywords - everywhere)]
    faults += [f"{t}: a term of OPTIONS, not in --help"
               for t in sorted(terms.get("OPTIONS", set()) - keywords)]
    faults += [f"exit status {s}: in --help, not in EXIT STATUS"
               for s in sorted(statuses - terms.get("EXIT STATUS", set()))]
    faults += [f"command {c}: in --help, not a term of COMMANDS"
               for c in commands if c not in terms.get("COMMANDS", set())]
    summary = (f"{len(keywords)} keywords, {len(commands)} commands and {len(statuses)} exit "
               f"statuses of {program} --help")
    return faults, summary


def compare_library(symbols_path, terms):
    with open(symbols_path, encoding="utf-8") as symbols:
        exports = {line.strip() for line in symbols if line.strip()}
    everywhere = set().union(*terms.values())
    faults = [f"{e}: exported, not a term of the page" for e in sorted(exports - everywhere)]
    faults += [f"{t}: a term of FUNCTIONS, not exported"
               for t in sorted(terms.get("FUNCTIONS", set()) - exports)]
    return faults, f"{len(exports)} exports of {symbols_path}"


def main():
    if sys.argv[1] == "--symbols":
        source, page_path = sys.argv[2], sys.argv[3]
    else:
        source, page_path = sys.argv[1], sys.argv[2]
    with open(page_path, encoding="utf-8") as page:
        terms = tagged_terms(page.read())
    if sys.argv[1] == "--symbols":
        faults, summary = compare_library(source, terms)
    else:
        faults, summary = compare_program(source, terms)
    for fault in faults:
        print(fault)
    print(f"{summary} compared with {page_path}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
