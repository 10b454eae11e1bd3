"""The install puts a package that imports with nothing else on the path;
the type stubs describe the module as it is."""

import base64
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys

import pytest


ROOT = pathlib.Path(__file__).resolve().parents[2]
DIST_INFO = ROOT / "python" / "dist_info.py"


def install(build_dir, destination):
    """The package as cmake --install puts it, under `destination`; its site folder."""
    subprocess.run(["cmake", "--install", str(build_dir), "--component", "python"],
                   env={**os.environ, "DESTDIR": str(destination)}, check=True, capture_output=True)
    packages = list(destination.rglob("tavro/__init__.py"))
    assert len(packages) == 1
    return packages[0].parent.parent


def fresh_interpreter(site, code):
    """A fresh interpreter that sees only the installed folder, not the build tree."""
    return subprocess.run([sys.executable, "-I", "-c", f"import sys; sys.path.insert(0, {str(site)!r}); {code}"],
                          capture_output=True, text=True, check=True, env={"LD_LIBRARY_PATH": ""}).stdout.split()


def bundles_the_library(build_dir):
    cache = (build_dir / "CMakeCache.txt").read_text()
    return "TAVRO_PYTHON_BUNDLE_LIBRARY:BOOL=OFF" not in cache


def test_install_gives_a_working_package(build_dir, tmp_path):
    site = install(build_dir, tmp_path)
    installed = sorted(path.name for path in (site / "tavro").iterdir())
    assert {"__init__.py", "__init__.pyi", "py.typed"} <= set(installed)
    libraries = [name for name in installed if name.startswith("libTavroTimecode.so.")]
    runpaths = {library.name: subprocess.run(["readelf", "-d", str(library)], capture_output=True, text=True,
                                             check=True).stdout
                for library in (site / "tavro").glob("*.so*") if not library.is_symlink()}
    if not bundles_the_library(build_dir):
        # The system's libTavroTimecode, found by the loader as any other program finds it.
        assert not libraries and not any("runpath" in dynamic.lower() for dynamic in runpaths.values())
        return
    # Each library finds the other beside it, and nothing else: no build tree, no empty entry (the
    # current directory).
    assert libraries and all("Library runpath: [$ORIGIN]" in dynamic for dynamic in runpaths.values()), runpaths
    module_file, text = fresh_interpreter(site, "import tavro; print(tavro.__file__); "
                                                "print(tavro.format(2882880, format='smpte-drop'))")
    assert module_file.startswith(str(site)) and text == "00:01:00;02"


def test_install_writes_standard_metadata(build_dir, tmp_path):
    site = install(build_dir, tmp_path)
    # importlib.metadata reads the files alone: it needs no import of the module.
    version, licence, installer = fresh_interpreter(
        site, "import importlib.metadata as m; d = m.distribution('tavro'); "
              "print(d.version, d.metadata['License'], d.read_text('INSTALLER').strip())")
    import tavro
    assert (version, licence, installer) == (tavro.__version__, "MIT", "cmake")
    # RECORD names every file the install wrote, with its hash and size (the module's after its RPATH
    # was rewritten), and nothing else.
    (dist_info,) = site.glob("tavro-*.dist-info")
    rows = [line.split(",") for line in (dist_info / "RECORD").read_text().splitlines()]
    written = {str(path.relative_to(site)) for path in site.rglob("*") if not path.is_dir()}
    assert {name for name, _, _ in rows} == written
    for name, digest, size in rows:
        path = site / name
        if digest:
            expected = base64.urlsafe_b64encode(hashlib.sha256(path.read_bytes()).digest()).rstrip(b"=").decode()
            assert (digest, int(size)) == (f"sha256={expected}", path.stat().st_size), name
        else:
            assert path.is_symlink() or name.endswith("RECORD"), name


def test_uninstall_removes_what_the_install_wrote_and_nothing_else(build_dir, tmp_path):
    site = install(build_dir, tmp_path)
    # What Python writes beside the package at the first import (the import itself may fail where the
    # system's library is not installed yet).
    subprocess.run([sys.executable, "-m", "py_compile", str(site / "tavro" / "__init__.py")], check=True)
    assert list((site / "tavro" / "__pycache__").glob("__init__.*.pyc"))
    (site / "tavro" / "notes.txt").write_text("the user's own file")
    (site / "other").mkdir()
    subprocess.run([sys.executable, str(DIST_INFO), "remove", str(site)], check=True, capture_output=True)
    left = sorted(str(path.relative_to(site)) for path in site.rglob("*"))
    assert left == ["other", "tavro", "tavro/notes.txt"]


def test_uninstall_leaves_an_install_of_another_tool(build_dir, tmp_path):
    site = install(build_dir, tmp_path)
    (dist_info,) = site.glob("tavro-*.dist-info")
    (dist_info / "INSTALLER").write_text("pip\n")
    run = subprocess.run([sys.executable, str(DIST_INFO), "remove", str(site)], capture_output=True, text=True)
    assert run.returncode != 0 and "not installed by make python-install" in run.stderr
    assert (site / "tavro" / "__init__.py").is_file()


def test_a_plain_install_leaves_python_alone(build_dir, tmp_path):
    subprocess.run(["cmake", "--install", str(build_dir)], env={**os.environ, "DESTDIR": str(tmp_path)},
                   check=True, capture_output=True)
    assert not list(tmp_path.rglob("tavro/__init__.py"))


@pytest.mark.skipif(shutil.which("mypy") is None, reason="mypy (Debian package mypy) is not installed")
def test_stubs_match_the_module_and_type_check_a_user(build_dir, tmp_path):
    env = {**os.environ, "PYTHONPATH": str(build_dir / "python"), "MYPYPATH": str(build_dir / "python")}
    stubtest = subprocess.run([sys.executable, "-m", "mypy.stubtest", "tavro"],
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
