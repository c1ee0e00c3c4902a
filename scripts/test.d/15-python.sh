#!/usr/bin/env bash
# The Python package as a user installs it: pip, offline and with Debian's
# own toolchain, into a fresh virtual environment of Debian's Python 3 that
# sees the system's packages (NumPy, pybind11, the readers); then the pytest
# suite against the installed package, its files held to those of the tool
# and the C API of the native build (stage 10). (The native build's
# python_tests run the same suite against the module in build/python.)
set -euo pipefail
python=/usr/bin/python3
rm -rf build-python
"$python" -m venv --system-site-packages build-python/venv
JOBS="$JOBS" build-python/venv/bin/pip install -q --no-cache-dir --no-index --no-build-isolation ./python
# The installed package's files against the native build's tool and C API (tests/test_faces.py).
[ -x build/cli/ecc200 ] && export ECC200_TOOL="$PWD/build/cli/ecc200"
[ -e build/libecc200_c.so ] && export ECC200_C_LIBRARY="$PWD/build/libecc200_c.so"
cd build-python
venv/bin/python -c 'import ecc200, sys; assert ecc200.__file__.startswith(sys.prefix), ecc200.__file__'
venv/bin/python -m pytest -q -p no:cacheprovider ../python/tests
