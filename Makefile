# The front door.
#   make test   installs what is missing, builds, runs every stage of
#               scripts/test.d/ (plain build, sanitizers, ...)
#   make bench  Release build of bench/, run against the peers, bench/RESULTS.md
#   make demo   builds the ecc200 tool, writes the default symbol to
#               build/Datamatrix.png and draws it on the terminal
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
	build/cli/ecc200 --info -o build/Datamatrix.png
	@echo "wrote build/Datamatrix.png"
	build/cli/ecc200

clean:
	rm -rf build build-*
