"""The install puts a package that imports with nothing else on the path;
the type stubs describe the module as it is."""

import os
import pathlib
import shutil
import subprocess
import sys

import pytest


def private_library(build_dir):
    """Whether the install carries its own libTavroTimecode (all but a distribution's package)."""
    return "TAVRO_PYTHON_BUNDLE_LIBRARY:BOOL=OFF" not in (build_dir / "CMakeCache.txt").read_text()


def test_install_gives_a_working_package(build_dir, tmp_path):
    subprocess.run(["cmake", "--install", str(build_dir), "--component", "python"],
                   env={**os.environ, "DESTDIR": str(tmp_path)}, check=True, capture_output=True)
    packages = list(tmp_path.rglob("tavro/__init__.py"))
    assert len(packages) == 1
    site = packages[0].parent.parent
    installed = sorted(path.name for path in (site / "tavro").iterdir())
    assert {"__init__.py", "__init__.pyi", "py.typed"} <= set(installed)
    if not private_library(build_dir):
        # The library is the distribution's, and no copy of it may be beside the extension.
        assert not any(name.startswith("libTavroTimecode.so.") for name in installed)
        return
    assert any(name.startswith("libTavroTimecode.so.") for name in installed)
    # Each library finds the other beside it, and nothing else: no build tree, no empty entry (the
    # current directory).
    for library in (site / "tavro").glob("*.so*"):
        if not library.is_symlink():
            dynamic = subprocess.run(["readelf", "-d", str(library)], capture_output=True, text=True,
                                     check=True).stdout
            assert "Library runpath: [$ORIGIN]" in dynamic, library.name
    # A fresh interpreter that sees only the installed folder, not the build tree.
    run = subprocess.run(
        [sys.executable, "-I", "-c",
         f"import sys; sys.path.insert(0, {str(site)!r}); import tavro; "
         "print(tavro.__file__); print(tavro.format(2882880, format='smpte-drop'))"],
        capture_output=True, text=True, check=True, env={"LD_LIBRARY_PATH": ""})
    module_file, text = run.stdout.split()
    assert module_file.startswith(str(site)) and text == "00;01;00;02"


def test_a_plain_install_leaves_python_alone(build_dir, tmp_path):
    subprocess.run(["cmake", "--install", str(build_dir)], env={**os.environ, "DESTDIR": str(tmp_path)},
                   check=True, capture_output=True)
    assert not list(tmp_path.rglob("tavro/__init__.py"))


@pytest.mark.skipif(shutil.which("mypy") is None, reason="mypy (Debian package mypy) is not installed")
def test_stubs_match_the_module_and_type_check_a_user(build_dir, tmp_path):
    env = {**os.environ, "PYTHONPATH": str(build_dir / "python"), "MYPYPATH": str(build_dir / "python")}
    stubtest = subprocess.run([sys.executable, "-m", "mypy.stubtest", "tavro",
                               "--allowlist", str(pathlib.Path(__file__).with_name("stubtest-allowlist.txt"))],
                              capture_output=True, text=True, env=env, cwd=tmp_path)
    assert stubtest.returncode == 0, stubtest.stdout + stubtest.stderr

    user = tmp_path / "user.py"
    user.write_text(
        "import numpy as np\n"
        "import tavro\n"
        "tc: tavro.Timecode = tavro.Timecode('01:00:00;00', '29.97df') + 30\n"
        "text: str = tavro.format(tc.first_sample(48000), format='smpte-drop', fps=tc.fps)\n"
        "positions = tavro.parse_many([text], fps='29.97df')\n"
        "texts: list[str] = tavro.format_many(positions + np.int64(1))\n"
        "wrong: int = tavro.format(0)\n"
        "tavro.parse(0)\n")
    check = subprocess.run([sys.executable, "-m", "mypy", "--no-error-summary", "--cache-dir",
                            str(tmp_path / "cache"), str(user)],
                           capture_output=True, text=True, env=env, cwd=tmp_path)
    reported = sorted(int(line.split(":")[1]) for line in check.stdout.splitlines() if ": error:" in line)
    assert reported == [7, 8], check.stdout
