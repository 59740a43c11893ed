# SPDX-License-Identifier: MIT

"""What the Python tests share: an X session with a window manager
(xsession), the window's layout and what the screen shows (common), a
headless Wayland compositor (weston), what a build tree says (build), a
traced session in a desktop's environment (hsession, tracecheck, memcheck).
CTest puts tests/support on PYTHONPATH."""
