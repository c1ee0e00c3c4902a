#!/usr/bin/env bash
# The Python package as a packager and a user meet it: its source
# distribution made from python/ alone (python -m build --sdist, offline, with
# Debian's python3-build), which carries the C++ sources it needs; that
# tarball installed by pip, offline and with Debian's own toolchain, into a
# fresh virtual environment of Debian's Python 3 that sees the system's
# packages (NumPy, pybind11, the readers), so it builds in pip's own folder
# with no parent tree; then the pytest suite against the installed package.
# (The native build's python_tests run the same suite against the module in
# build/python.)
set -euo pipefail
python=/usr/bin/python3
rm -rf build-python python/*.egg-info
"$python" -m build --sdist --no-isolation --outdir build-python/dist ./python >/dev/null
rm -rf python/*.egg-info
sdist=$(ls build-python/dist/ecc200-*.tar.gz)
"$python" -m venv --system-site-packages build-python/venv
JOBS="$JOBS" build-python/venv/bin/pip install -q --no-cache-dir --no-index --no-build-isolation "$sdist"
# The installed package's files against the native build's tool and C API (tests/test_faces.py).
[ -x build/cli/ecc200 ] && export ECC200_TOOL="$PWD/build/cli/ecc200"
[ -e build/libecc200_c.so ] && export ECC200_C_LIBRARY="$PWD/build/libecc200_c.so"
cd build-python
venv/bin/python -c 'import ecc200, sys; assert ecc200.__file__.startswith(sys.prefix), ecc200.__file__'
venv/bin/python -m pytest -q -p no:cacheprovider ../python/tests
