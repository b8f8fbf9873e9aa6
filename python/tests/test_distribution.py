"""The package as a distribution: the suite's version, the metadata the build's install carries,
and what `from vantor import *` brings. (pip's install: test_pip_install.py.)"""

import importlib.metadata
import os
import pathlib

import vantor

SUITE_VERSION = os.environ["VANTOR_SUITE_VERSION"]  # the build's project version


def test_the_package_has_the_suites_version():
    assert vantor.__version__ == SUITE_VERSION


def test_the_builds_install_files_carry_the_version_and_the_metadata():
    folder = pathlib.Path(os.environ["VANTOR_PYTHON_INSTALL_FILES"])
    (found,) = importlib.metadata.distributions(path=[str(folder)])
    assert (found.metadata["Name"], found.version) == ("vantor", SUITE_VERSION)
    assert found.read_text("top_level.txt") == "vantor\n"
    assert found.read_text("RECORD") is None  # pip leaves the package to dpkg
    built = {}
    exec((folder / "_version.py").read_text(), built)
    assert built["__version__"] == SUITE_VERSION


def test_star_imports_the_package_without_hiding_open():
    names = {}
    exec("from vantor import *", names)
    assert "open" not in names
    assert names["SMBus"] is vantor.SMBus and names["i2c_msg"] is vantor.i2c_msg
    assert all(hasattr(vantor, name) for name in vantor.__all__)
    assert vantor.open.__module__ == "vantor._bus"
