# Ironpost: `make play` builds and starts the game, `make test` builds and runs every test.
# Both install what is missing first. ARGS passes options to the game: make play ARGS="--headless --frames 120"

BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
ARGS ?=

PACKAGES := cmake make g++ pkg-config libsdl2-dev libepoxy-dev libegl1-mesa-dev libgl1-mesa-dri \
  libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev \
  libcpp-httplib-dev libssl-dev libfreetype-dev libfontconfig-dev fonts-noto-core fonts-dejavu-core \
  libstb-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb \
  libnotify-dev libglib2.0-dev dbus-daemon

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build play test test-asan test-tsan bench clean format leaderboard-service

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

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
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DIRONPOST_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 1200

# The start-up services hand work to the worker thread: their tests (CTest label "startup") run
# under ThreadSanitizer, which fails the run on any data race.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DIRONPOST_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_startup
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest -L startup --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

format:
	find engine game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
