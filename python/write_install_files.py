#!/usr/bin/env python3
"""Writes what an install of the package adds to its sources, for the CMake build's install
rules and so the Debian package: vantor/_version.py with the suite's version, and the
distribution's metadata (vantor-VERSION.dist-info), made of pyproject.toml as pip would make
it, so that importlib.metadata.version("vantor") answers.

    write_install_files.py OUTDIR VERSION

OUTDIR is emptied first. The metadata has no RECORD and names its installer: pip leaves a
package alone that another tool installed and will remove (dpkg, or whoever ran the install)."""

import pathlib
import runpy
import shutil
import sys
import tomllib

HERE = pathlib.Path(__file__).resolve().parent


def metadata(project, version, readme):
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {version}",
        f"Summary: {project['description']}",
        f"Requires-Python: {project['requires-python']}",
    ]
    lines += [f"Classifier: {classifier}" for classifier in project.get("classifiers", [])]
    lines += ["Description-Content-Type: text/markdown", "", readme]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, version = pathlib.Path(sys.argv[1]), sys.argv[2]
    pyproject = tomllib.loads((HERE / "pyproject.toml").read_text(encoding="utf-8"))
    project = pyproject["project"]
    readme = (HERE / project["readme"]).read_text(encoding="utf-8")

    shutil.rmtree(out, ignore_errors=True)
    dist_info = out / f"{project['name']}-{version}.dist-info"
    dist_info.mkdir(parents=True)
    module_text = runpy.run_path(str(HERE / "vantor" / "_suite_version.py"))["module_text"]
    (out / "_version.py").write_text(module_text(version), encoding="utf-8")
    (dist_info / "METADATA").write_text(metadata(project, version, readme), encoding="utf-8")
    top_level = "".join(f"{name}\n" for name in pyproject["tool"]["setuptools"]["packages"])
    (dist_info / "top_level.txt").write_text(top_level, encoding="utf-8")
    (dist_info / "INSTALLER").write_text("cmake\n", encoding="utf-8")


if __name__ == "__main__":
    main()
