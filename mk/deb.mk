# SPDX-License-Identifier: MIT
# make deb: the Debian package poromea_<version>_<arch>.deb in the top
# directory, built by CPack in a build of its own ($(DEB_BUILD)) with
# Debian's compiler flags, then checked with lintian.
#
#   sudo apt-get install ./poromea_*.deb     installs it
DEB_BUILD ?= build-deb

.PHONY: deb

deb:
	$(DEPS) build package
	JOBS=$(JOBS) scripts/build-deb $(DEB_BUILD) .
	lintian --fail-on error,warning poromea_*.deb
