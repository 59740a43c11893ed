// SPDX-License-Identifier: MIT

#include "desktopintegration.h"

#include "accessibility.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <vector>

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
    return ::lstat(path.constData(), &status) == 0 && status.st_uid == ::getuid() && S_ISSOCK(status.st_mode);
}

// A directory Qt takes as the runtime directory without creating or
// changing anything: this user's own, not a link, with the permissions 0700
// (Qt looks at these bits alone).
bool privateDirectory(const QByteArray &path)
{
    struct stat status;
    return path.startsWith('/') && ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

// Variables set while the application object is made, with what the
// session gave; finishDesktopIntegration() puts them back.
struct SessionVariable
{
    const char *name;
    bool set;
    QByteArray value;
};
std::vector<SessionVariable> setForStart;

void putForStart(const char *name, const QByteArray &value)
{
    setForStart.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv(name, value);
}

void unsetForStart(const char *name)
{
    setForStart.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qunsetenv(name);
}

// Qt's complaints about a runtime directory it was meant not to find.
QtMessageHandler nextHandler = nullptr;
bool holdingRuntimeWarnings = false;

void holdRuntimeWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // qErrnoWarning() reports as a critical message.
    if (holdingRuntimeWarnings && (type == QtWarningMsg || type == QtCriticalMsg)
        && message.startsWith(QLatin1String("QStandardPaths: "))
        && (message.contains(QLatin1String("runtime directory")) || message.contains(QLatin1String("XDG_RUNTIME_DIR"))))
        return;
    nextHandler(type, context, message);
}

// Qt asks for the runtime directory once, while the application object is
// made: it looks there for a file flatpak-info, to learn whether the program
// runs in a Flatpak sandbox.  It takes XDG_RUNTIME_DIR only where it names a
// private directory; a path that does not exist it creates, and for any
// other value, or none, it warns and falls back to $TMPDIR/runtime-<user>,
// which it creates too.  The program writes nothing and says nothing, so
// for that one question it shows Qt a private directory that exists: the
// session's own, else the one the login manager keeps for the user, else
// the home directory.  Where there is none, Qt's look-up is left to come
// back empty: its fallback is put under /dev/null, where no directory can be
// made, and its warnings about it are held back.  That answer is right, as a
// sandbox always names its runtime directory.  A directory the session
// names and that exists stays named while Qt starts, since a Wayland display
// named by a relative WAYLAND_DISPLAY is found there.
void provideRuntimeDirectory()
{
    const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
    if (privateDirectory(named))
        return;
    struct stat status;
    if (!named.startsWith('/') || ::lstat(named.constData(), &status) != 0) {
        const QByteArray candidates[] = {
            "/run/user/" + QByteArray::number(::getuid()),
            QFile::encodeName(QDir::homePath()),
        };
        for (const QByteArray &candidate : candidates) {
            if (privateDirectory(candidate)) {
                putForStart("XDG_RUNTIME_DIR", candidate);
                return;
            }
        }
        if (!named.isEmpty())
            unsetForStart("XDG_RUNTIME_DIR");
    }
    // Where /dev/null is missing, Qt's temporary directory would be "/".
    if (::lstat("/dev/null", &status) != 0 || !S_ISCHR(status.st_mode))
        return;
    putForStart("TMPDIR", "/dev/null");
    holdingRuntimeWarnings = true;
    nextHandler = qInstallMessageHandler(holdRuntimeWarnings);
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

void finishDesktopIntegration()
{
    for (auto variable = setForStart.rbegin(); variable != setForStart.rend(); ++variable) {
        if (variable->set)
            qputenv(variable->name, variable->value);
        else
            qunsetenv(variable->name);
    }
    setForStart.clear();
    holdingRuntimeWarnings = false;
}
