"""Builds the compiled module ecc200._ecc200 with the project's own CMake build (the core and the
module target of python/CMakeLists.txt, for the interpreter running this), then packages it.

The C++ sources come from the tree around python/ when building there, and from the copy of them
that a source distribution carries (native/, written by `python -m build --sdist`): the sdist
builds with no parent tree."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.sdist import sdist

HERE = os.path.dirname(os.path.abspath(__file__))
CARRIED = os.path.join(HERE, "native")
if os.path.isfile(os.path.join(CARRIED, "CMakeLists.txt")):
    SOURCE = CARRIED
else:
    SOURCE = os.environ.get("ECC200_SOURCE_DIR", os.path.dirname(HERE))

# What of the project's tree a configure with only the Python module needs (see CMakeLists.txt):
# the build files, the public headers, the stages, the C++ API and the formats, the faces that
# the top level always configures, this module's own build, and the licences.
NATIVE = ["CMakeLists.txt", "LICENSE", "NOTICE", "LICENSES", "cmake", "include", "text", "sizes", "encodation", "gs1",
          "hibc", "ecc", "symbol", "render", "output", "api", "faces", "python/CMakeLists.txt", "python/src",
          "python/ecc200"]


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.join(os.path.abspath(self.build_temp), "cmake")
        jobs = os.environ.get("JOBS", "4")
        subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DECC200_TESTS=OFF", "-DECC200_TOOL=OFF", "-DECC200_BENCH=OFF",
                        "-DECC200_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "--target", "ecc200_python", "-j", jobs], check=True)
        built = os.path.join(build, "python", "ecc200")
        module = next(name for name in os.listdir(built) if name.startswith("_ecc200") and name.endswith(".so"))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(built, module), target)


class SelfContainedSdist(sdist):
    """The source distribution with the C++ sources it builds from in native/, and the licence."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, files)
        ignored = shutil.ignore_patterns("__pycache__", "*.pyc", "build*")
        for name in NATIVE:
            source = os.path.join(SOURCE, name)
            target = os.path.join(base_dir, "native", name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if os.path.isdir(source):
                shutil.copytree(source, target, ignore=ignored)
            else:
                shutil.copyfile(source, target)
        for name in ["LICENSE", "NOTICE"]:
            shutil.copyfile(os.path.join(SOURCE, name), os.path.join(base_dir, name))


def project_version():
    """The version of project(ecc200 VERSION ...) in the top-level CMakeLists.txt: written once, there."""
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as cmake:
        found = re.search(r"project\(ecc200\s+VERSION\s+([0-9.]+)", cmake.read())
    if not found:
        raise RuntimeError("no project(ecc200 VERSION ...) in " + SOURCE)
    return found.group(1)


setup(version=project_version(), ext_modules=[Extension("ecc200._ecc200", sources=[])],
      cmdclass={"build_ext": CMakeBuild, "sdist": SelfContainedSdist})
