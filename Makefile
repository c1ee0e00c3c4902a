# The front door.
#   make test   installs what is missing, builds, runs every stage of
#               scripts/test.d/ (plain build, sanitizers, ...)
#   make bench  Release build of bench/, run against the peers, bench/RESULTS.md
#   make web    the WebAssembly build, the npm package
#               build-web/ecc200-VERSION.tgz and the demo page build-web/demo/
#   make demo   installs only what the tool needs, builds the ecc200 tool
#               (build/cli/ecc200) and the libraries, writes the default
#               symbol to build/Datamatrix.png and draws it on the terminal;
#               cmake --install build then installs them
#   make fuzz   runs the fuzzer FUZZ_TARGET (encode, the default,
#               create_code, or message: GS1, ECI, structured append, reader
#               programming, macros) for FUZZ_SECONDS (default 600) on
#               FUZZ_WORKERS processes (default 1), growing fuzz-corpus/
JOBS ?= $(shell nproc)
export JOBS
FUZZ_SECONDS ?= 600
FUZZ_WORKERS ?= 1

.PHONY: all test bench demo deps build clean fuzz web

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_TESTS=ON -DECC200_BENCH=ON -DECC200_PYTHON=ON >/dev/null
	cmake --build build -j $(JOBS)

test: deps
	scripts/test.sh

fuzz: deps
	scripts/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_WORKERS)

bench: deps
	scripts/bench.sh

# The WebAssembly build's packages alone (scripts/packages/web.txt).
web:
	@scripts/deps.sh web.txt
	scripts/web.sh

# The tool's packages alone (scripts/packages/build.txt and cli.txt); no
# tests, no benchmark. Builds everything cmake --install installs (the
# libraries too), so that cmake --install build works after it.
demo:
	@scripts/deps.sh build.txt cli.txt
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DECC200_TESTS=OFF -DECC200_TOOL=ON >/dev/null
	cmake --build build -j $(JOBS)
	build/cli/ecc200 --info -o build/Datamatrix.png Datamatrix
	@echo "wrote build/Datamatrix.png"
	build/cli/ecc200 Datamatrix

clean:
	rm -rf build build-*
