#pragma once

#include <QList>
#include <QMargins>

#include <optional>

class QImage;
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

// The name the desktop shows for the window apart from its caption, in the
// taskbar or for the iconified window: _NET_WM_ICON_NAME and WM_ICON_NAME.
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
// the answer is no frame; a window manager that does not answer within the
// time gives no answer.
std::optional<QMargins> requestFrameExtents(QWidget *window, int timeoutMs = 300);

} // namespace X11
