# make install: builds and installs the program with its desktop entry, icons
# and AppStream metadata.
#
#   make install                         into /usr/local (as root)
#   make install PREFIX=$HOME/.local     into your home
#   make install DESTDIR=/tmp/stage      staged, for packaging
PREFIX  ?= /usr/local
DESTDIR ?=

.PHONY: install

install:
	$(DEPS) build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
