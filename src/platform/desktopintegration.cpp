#include "desktopintegration.h"

#include "accessibility.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// The build passes the id, the same one the installed files are named after,
// and the program's name.
#ifndef POROMEA_APP_ID
#error "POROMEA_APP_ID must name the desktop id"
#endif
#ifndef POROMEA_PROGRAM_NAME
#error "POROMEA_PROGRAM_NAME must name the program"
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

// A directory Qt takes as the runtime directory without creating or
// changing anything: this user's own, with mode 0700 exactly.
bool privateDirectory(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

// Qt asks for the runtime directory while the application object is made
// (to learn whether the program runs in a sandbox), and where XDG_RUNTIME_DIR
// is not set it creates $TMPDIR/runtime-<user>.  The program writes nothing,
// so there it names for Qt a private directory that exists already: the one
// the login manager keeps for the user, or else the home directory.  Where
// neither is private, Qt's default stands.
void provideRuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray candidates[] = {
        "/run/user/" + QByteArray::number(::getuid()),
        QFile::encodeName(QDir::homePath()),
    };
    for (const QByteArray &candidate : candidates) {
        if (privateDirectory(candidate)) {
            qputenv("XDG_RUNTIME_DIR", candidate);
            return;
        }
    }
}

} // namespace

void prepareDesktopIntegration()
{
    QGuiApplication::setDesktopFileName(desktopId());
    // On X the window's class, which the entry's StartupWMClass names, is the
    // application's name; left alone it would follow the executable's name.
    QCoreApplication::setApplicationName(QStringLiteral(POROMEA_PROGRAM_NAME));
    installControlAccessibles();

    // The accessibility bridge asks the session bus for a screen reader.
    // Where no bus is named or present, the D-Bus library would start one of
    // its own (dbus-launch, when installed), leaving a daemon running and its
    // address under ~/.dbus; with no bus there is no screen reader to serve,
    // so the library is given an address that reaches nothing instead.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBusPresent())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // After the bus is settled: the bus is looked for in the runtime
    // directory the session gave, not in one named here.
    provideRuntimeDirectory();

    // Qt takes its platform from QT_QPA_PLATFORM; unset, it tries Wayland
    // first in a Wayland session and X alone elsewhere.  A list names the
    // order to try in.  Where no Wayland display is named, Qt's own choice
    // stands: trying Wayland there would only add the Wayland library's
    // complaints to the one line that says no window can be shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
