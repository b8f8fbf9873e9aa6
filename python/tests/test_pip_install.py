"""pip installs the package from the source tree, offline, with the suite's version and the
distribution's metadata. A CTest test of its own: it takes seconds, beside the others."""

import os
import pathlib
import shutil
import subprocess
import sys

import vantor

SUITE_VERSION = os.environ["VANTOR_SUITE_VERSION"]  # the build's project version
SOURCE = pathlib.Path(vantor.__file__).resolve().parents[1]  # python/ of the checkout


def test_pip_installs_it_offline_with_the_version_and_the_metadata(tmp_path):
    # A copy of the sources pip needs (the package and the top CMakeLists.txt with the suite's
    # version), so the build pip makes in place leaves the checkout as it was.
    checkout = tmp_path / "checkout"
    shutil.copytree(SOURCE, checkout / "python",
                    ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__", "tests"))
    shutil.copy(SOURCE.parent / "CMakeLists.txt", checkout)
    environment = tmp_path / "venv"
    # The system's site packages give pip and setuptools, since nothing may be downloaded.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", "--without-pip",
                    environment], check=True, timeout=60)
    python = environment / "bin" / "python"
    env = {key: value for key, value in os.environ.items()
           if key not in ("PYTHONPATH", "PYTHONDONTWRITEBYTECODE")}
    installed = subprocess.run(
        [python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--no-deps",
         "--disable-pip-version-check", "--quiet", checkout / "python"],
        env=env, capture_output=True, text=True, timeout=120)
    assert installed.returncode == 0, installed.stderr

    asked = subprocess.run(
        [python, "-c", "import importlib.metadata, vantor, vantor._version\n"
                       "print(vantor.__version__, importlib.metadata.version('vantor'))\n"
                       "print(vantor.__file__)"],
        env=env, cwd=tmp_path, capture_output=True, text=True, timeout=60)
    assert asked.returncode == 0, asked.stderr
    versions, location = asked.stdout.splitlines()
    assert versions == f"{SUITE_VERSION} {SUITE_VERSION}"
    assert pathlib.Path(location).is_relative_to(environment)
