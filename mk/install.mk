# SPDX-License-Identifier: MIT
# make install: builds and installs the program with its desktop entry, icons,
# AppStream metadata and manual page.
#
#   make install                         into /usr/local (as root)
#   make install PREFIX=$HOME/.local     into your home
#   make install DESTDIR=/tmp/stage      staged, for packaging
#
# The install has a build of its own (the install preset), so that an
# install run as root leaves its files there, not in the everyday build.
PREFIX        ?= /usr/local
DESTDIR       ?=

.PHONY: install

install:
	$(DEPS) build
	cmake --preset install -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	DESTDIR="$(DESTDIR)" cmake --build --preset install -j$(JOBS)
