// SPDX-License-Identifier: MIT

#pragma once

// The window's layout as designed, in window pixels at 96 dots per inch,
// written out apart from the program's own window description: the client
// area, and each control's place in its parent.
//
// The Python tests read this file too (poromea_testing.common), line by
// line: keep each place on one line of the form
//     inline constexpr QRect designedName{x, y, width, height};
// (a QSize or a QPoint with its two numbers).  A place worked out from the
// others is written with "=", and the Python tests work it out themselves.

#include <QPoint>
#include <QRect>
#include <QSize>

inline constexpr QSize designedClientSize{300, 331};
// Panel1, Bevel1 and Button1, in the window.
inline constexpr QRect designedPanel{5, 5, 290, 210};
inline constexpr QRect designedBevel{5, 220, 290, 80};
inline constexpr QRect designedButton{104, 304, 95, 25};
// Each picture (title, Image1 to Image11), in Panel1.
inline constexpr QRect designedPicture{5, 5, 280, 200};
// The label's top-left corner, in the window; the label sizes itself to its
// text from there.
inline constexpr QPoint designedTextOrigin{16, 229};

// Where the pictures lie in the window.
inline constexpr QRect designedPictureInWindow = designedPicture.translated(designedPanel.topLeft());
