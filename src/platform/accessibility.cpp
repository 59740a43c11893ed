#include "accessibility.h"

#include "accessiblelabel.h"
#include "announcement.h"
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

void describeControls(const WindowDescription &window)
{
    installControlAccessibles();

    DrawAnnouncer *announcer = nullptr;
    if (window.button)
        announcer = new DrawAnnouncer(window.button->window(), qobject_cast<QLabel *>(window.text),
                                      window.button);
    for (const WindowDescription::Picture &entry : window.pictures) {
        TImage *picture = entry.control;
        if (entry.rank.isEmpty()) {
            picture->setAccessibleName(window.title);
            picture->setAccessibleDescription(picture->toolTip());
            continue;
        }
        // The rank leads the name, so that reviewing the window finds it and
        // tells apart pictures of one cat with different ranks.
        const QString cat = picture->toolTip();
        picture->setAccessibleName(cat.isEmpty() ? entry.rank : entry.rank + QStringLiteral("、") + cat);
        picture->setAccessibleDescription(entry.rank);
        if (announcer)
            announcer->watchPicture(picture, entry.rank);
    }

    if (window.picturePane)
        window.picturePane->setAccessibleName(QStringLiteral("おみくじの絵"));
    if (window.textFrame)
        window.textFrame->setAccessibleName(QStringLiteral("おみくじの文の枠"));
    // The label's name stays its text, which is the fortune once drawn.
    if (window.text)
        window.text->setAccessibleDescription(QStringLiteral("おみくじの文"));
}
