#pragma once

class TForm;

// Tells screen readers what each control of the window is.
//
// A fortune's luck rank is lettered on its picture and shown nowhere else,
// so each fortune picture is an image named after the cat it shows (its
// tooltip) and described by its rank; the bad-luck picture, which has no
// tooltip, is named for its rank.  The title picture is named after the
// program and described by its tooltip.  The label reads as its text and the
// button as its caption, as they change; the panel and the text frame carry
// names of their own.  Controls are found by name, and each picture's rank
// is read from the window's table of pictures.
//
// Call it once the controls exist, before the window is shown.
void describeControls(TForm &form);

// The roles the window and its controls read as (window, pane, image).  An
// object keeps the accessible it was first asked for, so start-up installs
// them before any window exists; describeControls() does too.
void installControlAccessibles();
