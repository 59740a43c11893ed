// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "accessiblelabel.h"
#include "announcement.h"
#include "controls.h"
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Plain widgets read as fillers: a window reads as a window, a picture
// control as an image and a panel as a pane.
QAccessibleInterface *controlAccessible(const QString &, QObject *object)
{
    if (auto *image = qobject_cast<TImage *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Pane);
    if (auto *form = qobject_cast<TForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto *label = qobject_cast<TLabel *>(object))
        return new AccessibleLabel(label);
    if (auto *announcement = qobject_cast<Announcement *>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    return nullptr;
}

} // namespace

void installControlAccessibles()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(controlAccessible);
        installed = true;
    }
}
