#include "desktopintegration.h"

#include "accessibility.h"

#include <QGuiApplication>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// The build passes the id, the same one the installed files are named after.
#ifndef POROMEA_APP_ID
#error "POROMEA_APP_ID must name the desktop id"
#endif

QString desktopId()
{
    return QStringLiteral(POROMEA_APP_ID);
}

namespace {

// The session bus the D-Bus library finds by itself besides the one that
// DBUS_SESSION_BUS_ADDRESS names: $XDG_RUNTIME_DIR/bus, when it is a socket
// of this user's, judged as the library judges it.
bool userBusPresent()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return false;
    struct stat status;
    const QByteArray path = runtimeDir + "/bus";
    return ::lstat(path.constData(), &status) == 0 && status.st_uid == ::getuid()
        && S_ISSOCK(status.st_mode);
}

} // namespace

void prepareDesktopIntegration()
{
    QGuiApplication::setDesktopFileName(desktopId());
    // On X the window's class, which the entry's StartupWMClass names, is the
    // application's name; left alone it would follow the executable's name.
    QCoreApplication::setApplicationName(QStringLiteral("poromea"));
    installControlAccessibles();

    // The accessibility bridge asks the session bus for a screen reader.
    // Where no bus is named or present, the D-Bus library would start one of
    // its own (dbus-launch, when installed), leaving a daemon running and its
    // address under ~/.dbus; with no bus there is no screen reader to serve,
    // so the library is given an address that reaches nothing instead.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBusPresent())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    // Qt takes its platform from QT_QPA_PLATFORM; unset, it tries Wayland
    // first in a Wayland session and X alone elsewhere.  A list names the
    // order to try in.  Where no Wayland display is named, Qt's own choice
    // stands: trying Wayland there would only add the Wayland library's
    // complaints to the one line that says no window can be shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
