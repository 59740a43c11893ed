#include "accessibility.h"

#include "controls.h"
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Plain widgets read as fillers: the window reads as a window, the picture
// controls as images and the panel that holds them as a pane.
QAccessibleInterface *controlAccessible(const QString &, QObject *object)
{
    if (auto *image = qobject_cast<TImage *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Pane);
    if (auto *form = qobject_cast<TForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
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

void describeControls(const WindowDescription &window)
{
    installControlAccessibles();

    for (const WindowDescription::Picture &entry : window.pictures) {
        TImage *picture = entry.control;
        if (entry.rank.isEmpty()) {
            picture->setAccessibleName(window.title);
            picture->setAccessibleDescription(picture->toolTip());
            continue;
        }
        const QString cat = picture->toolTip();
        picture->setAccessibleName(cat.isEmpty() ? entry.rank : cat);
        picture->setAccessibleDescription(entry.rank);
    }

    if (window.picturePane)
        window.picturePane->setAccessibleName(QStringLiteral("おみくじの絵"));
    if (window.textFrame)
        window.textFrame->setAccessibleName(QStringLiteral("おみくじの文の枠"));
    // The label's name stays its text, which is the fortune once drawn.
    if (window.text)
        window.text->setAccessibleDescription(QStringLiteral("おみくじの文"));
}
