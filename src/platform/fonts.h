// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

class QWidget;

// The design face and the screen's resolution, which the window and its
// controls both size their text by.

// The screen's logical resolution in dots per inch (Xft.dpi on X11).  A
// window reads it once, when it is created, and keeps it
// (TForm::pixelsPerInch()).
int screenPixelsPerInch();

// Keeps with a window the resolution it was created for, for its controls
// to size text by.
void setWindowPixelsPerInch(QWidget *window, int pixelsPerInch);

// The resolution a control's window was created for, where the window keeps
// one, the screen's otherwise.
int windowPixelsPerInch(const QWidget *control);

// The design face at a pixel height: "ＭＳ Ｐゴシック" where installed, else
// IPA P Gothic, which carries every Japanese character the window shows, else
// another proportional Japanese face.
QFont designFont(int pixelHeight);

// The height of text in a font as the design face reports it: its em box.
int textHeight(const QFont &font);
