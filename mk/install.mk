# make install: builds and installs the program with its desktop entry, icons,
# AppStream metadata and manual page.
#
#   make install                         into /usr/local (as root)
#   make install PREFIX=$HOME/.local     into your home
#   make install DESTDIR=/tmp/stage      staged, for packaging
#
# The install has a build of its own, configured without a prefix: the prefix
# is given at install time only, and an install run as root leaves its files
# in $(INSTALL_BUILD), not in the everyday build.
PREFIX        ?= /usr/local
DESTDIR       ?=
INSTALL_BUILD ?= build-install

.PHONY: install

install:
	$(DEPS) build
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOROMEA_TESTS=OFF
	cmake --build $(INSTALL_BUILD) -j$(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD) --prefix "$(PREFIX)"
