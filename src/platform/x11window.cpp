// SPDX-License-Identifier: MIT

#include "x11window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The XKB header names a structure member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace X11 {
namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t *connection()
{
#if QT_CONFIG(xcb)
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
#endif
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    const ReplyPtr<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window manager advertises what it supports in _NET_SUPPORTED on the
// root window; a missing window manager advertises nothing.
bool wmSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t feature)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == feature)
            return true;
    }
    return false;
}

// The window manager's check window, named on the root window while it runs.
xcb_window_t wmCheckWindow(xcb_connection_t *c, xcb_window_t root)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

bool wmRunning(xcb_connection_t *c, xcb_window_t root)
{
    return wmCheckWindow(c, root) != XCB_WINDOW_NONE;
}

xcb_window_t defaultRoot(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

QString wmName(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_window_t check = wmCheckWindow(c, root);
    if (check == XCB_WINDOW_NONE)
        return QString();
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, check, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64), nullptr));
    if (!reply || reply->format != 8)
        return QString();
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// What the window managers the window is tried under do otherwise than
// their advertised features lead one to expect, each by the name it gives
// itself: one row per manager, and a manager not listed has none of these.
struct ManagerHabits
{
    const char *name; // the whole name, or its first word ("IceWM 3.3.1 ...")
    // It offers _NET_REQUEST_FRAME_EXTENTS but answers it only for a window
    // it already manages: asking before the window is mapped would only wait
    // out the time limit.
    bool answersFrameRequestsWhenMapped;
    // It sizes a maximised window in the window's resize steps above its
    // base size, as it does a window resized by dragging; the others fill
    // the work area whatever the steps.
    bool maximiseKeepsResizeSteps;
};

constexpr ManagerHabits managerHabits[] = {
    {"Fluxbox", true, false},
    {"KWin", false, true},
    {"IceWM", false, true},
};

ManagerHabits habitsOf(const QString &manager)
{
    for (const ManagerHabits &habits : managerHabits) {
        const QLatin1String name(habits.name);
        if (manager == name || manager.startsWith(name + QLatin1Char(' ')))
            return habits;
    }
    return {"", false, false};
}

// The window manager counts in the screen's own pixels, the window in Qt's,
// which are two or three of them on a high-density screen.
uint32_t toDevicePixels(const QWidget *window, int length)
{
    return uint32_t(qRound(length * window->devicePixelRatioF()));
}

int fromDevicePixels(const QWidget *window, int length)
{
    return qRound(length / window->devicePixelRatioF());
}

// A request to the window manager about a window: a client message sent to
// the root window, which the manager listens on.
void sendToManager(xcb_connection_t *c, xcb_window_t root, xcb_window_t window, xcb_atom_t request,
                   const std::array<uint32_t, 5> &data = {})
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

std::optional<QMargins> readFrameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

} // namespace

bool isAvailable()
{
    return connection() != nullptr;
}

void useDetectableAutoRepeat()
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const ReplyPtr<xcb_xkb_per_client_flags_reply_t> reply(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
}

void setIconName(QWidget *window, const QString &name)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const QByteArray utf8 = name.toUtf8();
    const xcb_atom_t utf8String = atom(c, "UTF8_STRING");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_ICON_NAME"), utf8String, 8,
                        uint32_t(utf8.size()), utf8.constData());
    // Qt writes WM_NAME as UTF8_STRING as well; older desktops read this one.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, utf8String, 8, uint32_t(utf8.size()),
                        utf8.constData());
    xcb_flush(c);
}

void setIcons(QWidget *window, const QList<QImage> &icons)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // Width, height, then the rows of ARGB pixels, for each size in turn.
    std::vector<uint32_t> data;
    for (const QImage &icon : icons) {
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        data.push_back(uint32_t(argb.width()));
        data.push_back(uint32_t(argb.height()));
        for (int y = 0; y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            data.insert(data.end(), line, line + argb.width());
        }
    }
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                        uint32_t(data.size()), data.data());
    xcb_flush(c);
}

std::optional<QMargins> requestFrameExtents(QWidget *window, int timeoutMs)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    if (!wmRunning(c, root))
        return QMargins();
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!wmSupports(c, root, request) || habitsOf(wmName(c, root)).answersFrameRequestsWhenMapped)
        return std::nullopt;

    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    sendToManager(c, root, id, request);

    // Qt reads the connection's events on its own thread, so the answer is
    // polled for rather than waited on as a PropertyNotify.  The window
    // manager answers within a millisecond or two and the window cannot be
    // shown before it does, so the poll is tight: each read is a round trip
    // to the server anyway.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (std::optional<QMargins> margins = readFrameExtents(c, id, extents)) {
            return QMargins(fromDevicePixels(window, margins->left()), fromDevicePixels(window, margins->top()),
                            fromDevicePixels(window, margins->right()), fromDevicePixels(window, margins->bottom()));
        }
        if (clock.elapsed() >= timeoutMs)
            return std::nullopt;
        QThread::usleep(200);
    }
}

QString windowManagerName()
{
    xcb_connection_t *c = connection();
    return c ? wmName(c, defaultRoot(c)) : QString();
}

void centreFrameOver(QWidget *window, const QRect &client, bool pinLeft, bool pinTop)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    // The gravity names the point of the frame that goes where the same
    // point of the client area would be without a frame.
    const uint32_t gravity = pinLeft ? (pinTop ? XCB_GRAVITY_NORTH_WEST : XCB_GRAVITY_WEST)
                                     : (pinTop ? XCB_GRAVITY_NORTH : XCB_GRAVITY_CENTER);
    // The flags above the gravity, bit by bit as the EWMH numbers them: x,
    // y, width and height given, and the request coming from an application
    // (a pager would say 2 in bits 12 and 13).  xcb's own headers name no
    // constants for them; xcb-ewmh does, a library not worth linking for
    // five bits.
    const uint32_t flags = gravity | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11 | 1u << 12;
    sendToManager(c, rootOf(c, id), id, atom(c, "_NET_MOVERESIZE_WINDOW"),
                  {flags, toDevicePixels(window, client.x()), toDevicePixels(window, client.y()),
                   toDevicePixels(window, client.width()), toDevicePixels(window, client.height())});
}

void requestClientSize(QWidget *window, const QSize &size)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const uint32_t values[] = {toDevicePixels(window, size.width()), toDevicePixels(window, size.height())};
    xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c);
}

bool maximiseKeepsResizeSteps()
{
    return habitsOf(windowManagerName()).maximiseKeepsResizeSteps;
}

} // namespace X11
