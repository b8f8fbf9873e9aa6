"""Builds the package with the suite's version, read from the project's top CMakeLists.txt
beside this folder, and writes it into the package as vantor/_version.py. Everything else is
in pyproject.toml."""

import pathlib
import runpy

from setuptools import setup
from setuptools.command.build_py import build_py

HERE = pathlib.Path(__file__).resolve().parent
# By its path: importing the package here would need what the package needs at run time.
SUITE_VERSION = runpy.run_path(str(HERE / "vantor" / "_suite_version.py"))
VERSION = SUITE_VERSION["from_project"](HERE.parent / "CMakeLists.txt")


class BuildPyWithVersion(build_py):
    def run(self):
        super().run()
        target = pathlib.Path(self.build_lib) / "vantor" / "_version.py"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(SUITE_VERSION["module_text"](VERSION), encoding="utf-8")


setup(version=VERSION, cmdclass={"build_py": BuildPyWithVersion})
