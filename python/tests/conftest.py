"""Imports tavro from a build tree (TAVRO_BUILD_DIR, default build/dev), where
CMake lays the package out as it is installed, and finds the tavro command
built beside it."""

import os
import pathlib
import subprocess
import sys

import pytest
from hypothesis import HealthCheck, settings
from hypothesis.configuration import set_hypothesis_home_dir

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD_DIR = pathlib.Path(os.environ.get("TAVRO_BUILD_DIR", ROOT / "build" / "dev")).resolve()
PACKAGE_DIR = BUILD_DIR / "python"

if not (PACKAGE_DIR / "tavro").is_dir():
    raise pytest.UsageError(f"no tavro package in {PACKAGE_DIR}: build first (cmake --build --preset dev)")
sys.path.insert(0, str(PACKAGE_DIR))

# Hypothesis keeps its caches in the build tree, not in the source tree.
set_hypothesis_home_dir(str(BUILD_DIR / "hypothesis"))

# Bounded, reproducible property runs: the whole suite stays around a minute on two cores.
settings.register_profile("ci", max_examples=60, deadline=None, derandomize=True, database=None,
                          suppress_health_check=[HealthCheck.too_slow])
settings.load_profile(os.environ.get("TAVRO_HYPOTHESIS_PROFILE", "ci"))


@pytest.fixture(scope="session")
def build_dir():
    return BUILD_DIR


class Command:
    """The tavro command: one run per call, inputs on standard input."""

    def __init__(self, path):
        self.path = path

    def lines(self, args, inputs):
        run = subprocess.run([str(self.path), *args], input="".join(f"{line}\n" for line in inputs),
                             capture_output=True, text=True, check=False)
        return run.returncode, run.stdout.splitlines(), run.stderr


@pytest.fixture(scope="session")
def command():
    path = BUILD_DIR / "cli" / "tavro"
    if not path.is_file():
        raise pytest.UsageError(f"no tavro command at {path}")
    return Command(path)
