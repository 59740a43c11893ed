// SPDX-License-Identifier: MIT

#pragma once

class QString;

// The program's id on the desktop: the name of its desktop entry (without
// ".desktop"), of its icon and of its AppStream metadata.
QString desktopId();

// Prepares the toolkit for the desktop the program runs on; call it before
// the application object is made.
//
// - Names the desktop entry and the application, so that a Wayland
//   compositor (by the entry's name) or an X dock (by the window's class)
//   matches the window to its entry and icon.
// - Sets the roles screen readers see for the window and its controls, and
//   keeps the toolkit from starting a session bus of its own where the
//   desktop offers none.
// - Prefers an X server over Wayland.  The window centres itself on the
//   desktop at its first showing, which only X lets a client do, so where
//   both are reachable (a Wayland session with XWayland) the window goes to
//   X; with no X server it falls back to the Wayland display named in
//   WAYLAND_DISPLAY and the compositor places it.  This is only a default
//   for the toolkit: a platform the user names in QT_QPA_PLATFORM wins.
// - Where the session names no runtime directory the toolkit takes, shows
//   it, while it starts, an existing private one, or none at all; the
//   toolkit would otherwise create one, and warn.
void prepareDesktopIntegration();

// Puts back what prepareDesktopIntegration() set for the toolkit's start
// alone; call it once the application object is made.
void finishDesktopIntegration();
