#!/usr/bin/env python3
"""Checks a udev rules file where udevadm cannot: its syntax, and that it takes effect.

    udev_rule_check.py RULES

Each line that is not blank or a comment must be a list of KEY[{ATTRIBUTE}]OPERATOR"VALUE",
separated by commas, with keys udev knows, match operators (==, !=) on match keys and
assignments (=, +=, -=, :=) on the others. A file that tags devices "uaccess" must sort before
73-seat-late.rules, which turns the tag into the seat user's access; after it, the tag is set
too late and nobody gets access.
"""

import os
import re
import sys

MATCH_KEYS = {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "NAME", "SYMLINK", "SUBSYSTEM",
              "SUBSYSTEMS", "DRIVER", "DRIVERS", "ATTR", "ATTRS", "SYSCTL", "ENV", "CONST",
              "TAG", "TAGS", "TEST", "PROGRAM", "RESULT"}
ASSIGN_KEYS = {"NAME", "SYMLINK", "OWNER", "GROUP", "MODE", "SECLABEL", "ATTR", "SYSCTL", "ENV",
               "TAG", "RUN", "LABEL", "GOTO", "IMPORT", "OPTIONS"}
PAIR = re.compile(r'\s*([A-Z_]+)(?:\{([^}]+)\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(,|$)')


def check_line(line):
    """The faults of one rule line."""
    faults = []
    at = 0
    while at < len(line):
        pair = PAIR.match(line, at)
        if not pair:
            return faults + [f"not a KEY==\"VALUE\" pair at: {line[at:].strip()}"]
        key, _, operator, _, comma = pair.groups()
        matching = operator in ("==", "!=")
        if key not in (MATCH_KEYS if matching else ASSIGN_KEYS):
            faults.append(f"{key}{operator}: not a {'match' if matching else 'assignment'} udev knows")
        at = pair.end()
        if not comma and at < len(line):
            faults.append(f"no comma before: {line[at:].strip()}")
            break
        if comma and at == len(line):
            faults.append("a comma after the last pair")
    return faults


def main():
    path = sys.argv[1]
    faults = []
    tags_uaccess = False
    with open(path, encoding="utf-8") as rules:
        for number, line in enumerate(rules, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            faults += [f"{path}:{number}: {fault}" for fault in check_line(line)]
            tags_uaccess = tags_uaccess or 'TAG+="uaccess"' in line
    name = os.path.basename(path)
    if not re.fullmatch(r"\d\d-[a-z0-9-]+\.rules", name):
        faults.append(f"{name}: a rules file is named NN-name.rules")
    elif tags_uaccess and name >= "73-seat-late.rules":
        faults.append(f"{name}: sorts after 73-seat-late.rules, so its uaccess tag comes too late")
    for fault in faults:
        print(fault)
    print(f"{path}: {'faults' if faults else 'no fault'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
