# The front door.
#   make test   installs what is missing, builds, runs every stage of
#               scripts/test.d/ (plain build, sanitizers, ...)
#   make bench  Release build of bench/, run against the peers, bench/RESULTS.md
#   make demo   runs the main job
JOBS ?= $(shell nproc)
export JOBS

.PHONY: all test bench demo deps build clean

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

test: deps
	scripts/test.sh

bench: deps
	scripts/bench.sh

demo: build
	build/cli/ecc200_codewords

clean:
	rm -rf build build-*
