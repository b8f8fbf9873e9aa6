"""Builds the package with the suite's version, read from the project's top CMakeLists.txt
beside this folder, and writes it into the package as vantor/_version.py. Everything else is
in pyproject.toml."""

import importlib.util
import pathlib

from setuptools import setup
from setuptools.command.build_py import build_py

HERE = pathlib.Path(__file__).resolve().parent


def _load_suite_version():
    # By its path: importing the package here would need what the package needs at run time.
    spec = importlib.util.spec_from_file_location("_suite_version",
                                                  HERE / "vantor" / "_suite_version.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


SUITE_VERSION = _load_suite_version()
VERSION = SUITE_VERSION.from_project(HERE.parent / "CMakeLists.txt")


class BuildPyWithVersion(build_py):
    def run(self):
        super().run()
        target = pathlib.Path(self.build_lib) / "vantor" / "_version.py"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(SUITE_VERSION.module_text(VERSION), encoding="utf-8")


setup(version=VERSION, cmdclass={"build_py": BuildPyWithVersion})
