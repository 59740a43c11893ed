// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QMargins>

#include <optional>

class QImage;
class QRect;
class QSize;
class QString;
class QWidget;

// The few things the window needs from an X11 window manager that Qt does
// not ask for.  Every function does nothing (or answers nothing) when the
// application does not run on X11.
namespace X11 {

// Whether the application talks to an X server.
bool isAvailable();

// Makes a held key repeat as presses alone.  By default the X server repeats
// a held key as release-and-press pairs, which Qt cannot always tell from
// real ones; a push button would then click on each repeat of Space, which
// must click only when the key finally comes up.  Enter, which clicks on each
// press, still repeats.
void useDetectableAutoRepeat();

// The name the window offers for its iconified form: _NET_WM_ICON_NAME and
// WM_ICON_NAME.  X11 has no separate taskbar label, and most taskbars (and
// window lists) show the caption; few show this name, openbox's list of
// iconified windows being one.
void setIconName(QWidget *window, const QString &name);

// Offers the window's icon at each of the given sizes (_NET_WM_ICON), as
// they are.  Qt offers each size of a window's icon enlarged by the screen's
// device pixel ratio, which on a high-density screen drops the small sizes.
void setIcons(QWidget *window, const QList<QImage> &icons);

// The name the running window manager gives itself (_NET_WM_NAME of its
// check window), such as "Openbox" or "KWin"; empty without one.
QString windowManagerName();

// Asks the window manager how thick the frame of this window will be
// (_NET_REQUEST_FRAME_EXTENTS), before the window is mapped, and waits up to
// timeoutMs for its answer in _NET_FRAME_EXTENTS.  Without a window manager
// the answer is no frame.  A manager that does not offer the request, is
// known to ignore it for windows not yet mapped, or does not answer within
// the time gives no answer.
std::optional<QMargins> requestFrameExtents(QWidget *window, int timeoutMs = 100);

// Asks the window manager to move the mapped window so that the centre of
// its frame lies on the centre of `client`, a client area in the toolkit's
// desktop coordinates (_NET_MOVERESIZE_WINDOW with centre gravity): the
// manager knows its frame, so no answer is waited for.  Along an axis that is
// pinned the frame starts where `client` starts instead.
void centreFrameOver(QWidget *window, const QRect &client, bool pinLeft, bool pinTop);

// Asks for the window's client size alone, leaving its place to the window
// manager.
void requestClientSize(QWidget *window, const QSize &size);

// Whether the running window manager sizes a maximised window in the
// window's resize steps, as it does a window resized by dragging.  Under such
// a manager the large step that stops drag resizing would also stop the
// window from growing when maximised.
bool maximiseKeepsResizeSteps();

} // namespace X11
