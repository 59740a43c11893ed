// SPDX-License-Identifier: MIT

#pragma once

// The roles screen readers see for a window and its controls.  Plain widgets
// read as fillers; with these the window reads as a window, a TImage as an
// image, a TPanel as a pane, a TLabel as static text that offers its text
// for review (AccessibleLabel), and an Announcement as a notification.  Names
// and descriptions are the window's to give, through QWidget's accessible
// name and description.
//
// An object keeps the accessible it was first asked for, so start-up
// installs them before any window exists; every TForm does too, as it is
// made.  Installing them again does nothing.
void installControlAccessibles();
