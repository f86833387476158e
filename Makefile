# Ironpost: `make play` builds and starts the game, `make test` builds and runs every test.
# Both install what is missing first. ARGS passes options to the game: make play ARGS="--headless --frames 120"

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz` (FUZZ_SECONDS=600 for a longer hunt).
FUZZ_SECONDS ?= 60
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
ARGS ?=

PACKAGES := cmake make g++ pkg-config libsdl2-dev libepoxy-dev libegl1-mesa-dev libgl1-mesa-dri \
  libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev \
  libcpp-httplib-dev libssl-dev libfreetype-dev libfontconfig-dev fonts-noto-core fonts-dejavu-core \
  libstb-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb \
  libnotify-dev libglib2.0-dev dbus-daemon

# Only `make fuzz` needs these (clang and its libFuzzer runtime).
FUZZ_PACKAGES := clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps fuzz-deps configure build play test test-asan test-tsan fuzz bench clean format leaderboard-service

define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/ironpost $(ARGS)

# The local leaderboard service (HTTPS on 127.0.0.1:8443, state in $(BUILD)/leaderboard-service).
# It prints the settings that point `make play` at it. ARGS passes options: --demo 20 seeds
# made-up players, --published-code N --published-name X answers the stores' release queries.
leaderboard-service: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target ironpost-leaderboard
	$(BUILD)/service/ironpost-leaderboard --state $(BUILD)/leaderboard-service $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# UBSan prints no stack unless asked; a local's address kept by a callback or routine past its
# function's return is a fault worth catching here, so stack-use-after-return is on too.
# The sanitizers' __tls_get_addr hook (GCC 12, LLVM 14) can take a loaded library's thread-local
# block for one laid out by glibc before 2.25 and crash the leak check at exit (seen after the GL
# window test); it stays off.
SAN_TLS := intercept_tls_get_addr=0
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DIRONPOST_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:$(SAN_TLS) \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 1200

# The start-up services hand work to the worker thread: their tests (CTest label "startup") run
# under ThreadSanitizer, which fails the run on any data race.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DIRONPOST_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_startup
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest -L startup --output-on-failure -j $(JOBS) --timeout 600

# Each target runs FUZZ_SECONDS from the seeds in fuzz/corpus/<target> (what it finds grows
# $(FUZZ_BUILD)/corpus/<target>); a crash stops it and leaves the input in
# $(FUZZ_BUILD)/artifacts: commit that file to fuzz/regressions/<target> once fixed, and the
# test suite replays it from then on.
fuzz: fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIRONPOST_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $$(ls fuzz/corpus); do \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  ASAN_OPTIONS=detect_leaks=1:$(SAN_TLS) UBSAN_OPTIONS=print_stacktrace=1 \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t fuzz/regressions/$$t || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

format:
	find engine game app tests bench tools fuzz -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
