# SPDX-License-Identifier: MIT

"""What a CMake build tree says about the project it was configured from."""

import os


def project_version(build_dir):
    """The project's version, as the build in build_dir was configured."""
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        return next(line.split("=", 1)[1].strip() for line in f
                    if line.startswith("CMAKE_PROJECT_VERSION:"))
