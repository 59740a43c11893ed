#include "desktopintegration.h"

#include "accessibility.h"

#include <QGuiApplication>
#include <QString>

// The build passes the id, the same one the installed files are named after.
#ifndef POROMEA_APP_ID
#error "POROMEA_APP_ID must name the desktop id"
#endif

QString desktopId()
{
    return QStringLiteral(POROMEA_APP_ID);
}

void prepareDesktopIntegration()
{
    QGuiApplication::setDesktopFileName(desktopId());
    // On X the window's class, which the entry's StartupWMClass names, is the
    // application's name; left alone it would follow the executable's name.
    QCoreApplication::setApplicationName(QStringLiteral("poromea"));
    installControlAccessibles();

    // Qt takes its platform from QT_QPA_PLATFORM; unset, it tries Wayland
    // first in a Wayland session and X alone elsewhere.  A list names the
    // order to try in.  Where no Wayland display is named, Qt's own choice
    // stands: trying Wayland there would only add the Wayland library's
    // complaints to the one line that says no window can be shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
