"""The package's version is the suite's: one number, set in the project's top CMakeLists.txt.
Whoever builds the package writes it into the package as _version.py (the CMake build for an
install and the Debian package, setup.py for pip); run from a checkout's source folder, the
package reads it from the checkout. setup.py and the CMake build load this file by its path,
so it imports nothing of the package at its top."""

import pathlib
import re

_PROJECT = re.compile(r"^\s*project\(\s*vantor\s+VERSION\s+([0-9][0-9A-Za-z.+-]*)",
                      re.MULTILINE)


def from_project(cmakelists):
    """The version of `project(vantor VERSION ...)` in the CMakeLists.txt at `cmakelists`."""
    path = pathlib.Path(cmakelists)
    try:
        found = _PROJECT.search(path.read_text(encoding="utf-8"))
    except OSError as error:
        raise LookupError(f"the suite's version is read from {path}: {error}") from None
    if not found:
        raise LookupError(f"{path} sets no version with project(vantor VERSION ...)")
    return found.group(1)


def module_text(version):
    """What _version.py holds."""
    return ("# Written when the package was built: the suite's version.\n"
            f'__version__ = "{version}"\n')


def current():
    """The version the package was built with, else the version of the checkout it is in."""
    try:
        from ._version import __version__
        return __version__
    except ImportError:
        pass
    try:
        return from_project(pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt")
    except LookupError as error:
        raise ImportError("vantor has no version: it was neither built (its _version.py is "
                          f"missing) nor is it in the suite's source tree ({error}); install it "
                          "with pip or the python3-vantor package") from None
