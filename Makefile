# Front door: `make` builds the optimised program in build/, `make check`
# builds a sanitized tree in build-check/ and runs every test, `make demo`
# generates, compiles and runs the example calculator, `make regen` remakes
# the committed grammar-file parser from src/parse-gram.y, `make golden`
# rewrites the golden generated parsers of tests/golden.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all deps check demo bench clean regen fuzz golden

all: deps
	@test -f build/build.ninja || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

deps:
	@sh build-aux/deps.sh

check:
	@sh build-aux/deps.sh check
	@test -f build-check/build.ninja || cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGORSK_SANITIZE=ON
	cmake --build build-check -j $(JOBS)
	cd build-check && ctest --output-on-failure -j $(JOBS)

demo: all
	sh examples/demo.sh build/gorsk

# Regenerate the grammar-file parser, committed as src/parse-gram.cc and
# src/parse-gram.hh, with the gorsk just built.  Names stay relative to the
# source root so the #line directives and the header guard do not depend on
# where the tree lives.  The second pass runs the gorsk that contains the new
# parser, so what is left is its own fixed point.
REGEN = build/gorsk -o src/parse-gram.cc --defines=src/parse-gram.hh src/parse-gram.y
regen: all
	$(REGEN)
	cmake --build build -j $(JOBS)
	$(REGEN)

# Rewrite the golden generated parsers of tests/golden after an intended
# change to the skeletons; review the diff before committing it.
golden: all
	python3 tests/golden.py --gorsk build/gorsk --update

clean:
	rm -rf build build-check

# Fuzz each target in turn for FUZZ_TIME seconds (clang's libFuzzer), or
# only FUZZ_TARGET; FUZZ_FLAGS go to libFuzzer (-jobs=3 -workers=3 for
# three processes).  The seeds are the committed corpus tests/fuzz/NAME
# and what tests/fuzz/seeds.py takes from the cases; new inputs go to
# build-fuzz/corpus/NAME, findings to build-fuzz/NAME-crash-* (and leak-,
# timeout-).  Each target runs in build-fuzz/run/NAME, where libFuzzer
# writes its workers' logs, so campaigns of several targets can run at
# once.  The seeds are made again, from scratch so that those of changed
# cases go, when a case, seeds.py or gorsk is newer than the last making.
# A target that finds a fault does not stop the others; make fails at the
# end, naming it.  bench/README.md has the details.
FUZZ_TIME ?= 300
# Seconds one input may take: on a loaded machine a run of a few
# milliseconds has been seen to stall for ten.
FUZZ_TIMEOUT ?= 30
FUZZ_TARGETS = reader scan-code scan-skel pipeline
FUZZ_TESTS = $(CURDIR)/tests/fuzz
FUZZ_TARGET ?= $(FUZZ_TARGETS)
FUZZ_FLAGS ?=
# Per target: the longest input and the dictionary.
FUZZ_OPTS_reader = -max_len=65536 -dict=$(FUZZ_TESTS)/reader.dict
FUZZ_OPTS_pipeline = -max_len=4096 -dict=$(FUZZ_TESTS)/reader.dict
FUZZ_OPTS_scan-code = -max_len=4096 -dict=$(FUZZ_TESTS)/scan-code.dict
FUZZ_OPTS_scan-skel = -max_len=16384 -dict=$(FUZZ_TESTS)/scan-skel.dict
# The pipeline also starts from the reader's corpus.  New inputs go to the
# first directory only.
FUZZ_SEEDS_pipeline = $(FUZZ_TESTS)/reader
fuzz:
	@test -f build-fuzz/build.ninja || cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DGORSK_FUZZ=ON
	cmake --build build-fuzz --target gorsk $(FUZZ_TARGET:%=gorsk-%-fuzz) -j $(JOBS)
	@if [ ! -f build-fuzz/seeds.stamp ] || [ -n "$$(find tests/cases tests/fuzz/seeds.py build-fuzz/gorsk -newer build-fuzz/seeds.stamp -print -quit)" ]; then \
	  echo "python3 tests/fuzz/seeds.py tests/cases build-fuzz/seeds build-fuzz/gorsk"; \
	  rm -rf build-fuzz/seeds && \
	  python3 tests/fuzz/seeds.py tests/cases build-fuzz/seeds build-fuzz/gorsk && touch build-fuzz/seeds.stamp; \
	fi
	@set -e; cd build-fuzz; failed=; for t in $(FUZZ_TARGET); do \
	  mkdir -p corpus/$$t run/$$t; more=; \
	  case $$t in \
	    reader) opts="$(FUZZ_OPTS_reader)";; \
	    pipeline) opts="$(FUZZ_OPTS_pipeline)"; more="$(FUZZ_SEEDS_pipeline)";; \
	    scan-code) opts="$(FUZZ_OPTS_scan-code)";; \
	    scan-skel) opts="$(FUZZ_OPTS_scan-skel)";; \
	    *) echo "no fuzz target $$t" >&2; exit 1;; \
	  esac; \
	  echo "fuzzing $$t for $(FUZZ_TIME) s"; \
	  (cd run/$$t && ../../gorsk-$$t-fuzz -max_total_time=$(FUZZ_TIME) \
	    -timeout=$(FUZZ_TIMEOUT) -artifact_prefix=../../$$t- $(FUZZ_FLAGS) \
	    $$opts ../../corpus/$$t $(FUZZ_TESTS)/$$t ../../seeds/$$t $$more) \
	    || failed="$$failed $$t"; \
	done; \
	if [ -n "$$failed" ]; then \
	  echo "fuzzing found faults in:$$failed (build-fuzz/NAME-crash-*, leak-*, oom-*, timeout-*)" >&2; exit 1; \
	fi
