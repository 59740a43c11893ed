#include "accessibility.h"

#include "accessiblelabel.h"
#include "announcement.h"
#include "controls.h"
#include "form.h"
#include "picturecontrols.h"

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

template <class Control>
Control *control(TForm &form, const char *name)
{
    return form.findChild<Control *>(QLatin1String(name));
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

void describeControls(TForm &form)
{
    installControlAccessibles();

    auto *label = control<TLabel>(form, "label");
    auto *announcer = new DrawAnnouncer(&form, label, control<QWidget>(form, "Button1"));
    for (const PictureControl &entry : pictureControls) {
        TImage *picture = control<TImage>(form, entry.name);
        if (!picture)
            continue;
        if (!entry.rank) {
            picture->setAccessibleName(QStringLiteral("ポロメア２００２"));
            picture->setAccessibleDescription(picture->toolTip());
            continue;
        }
        // The rank leads the name, so that reviewing the window finds it and
        // tells apart pictures of one cat with different ranks.
        const QString rank = QString::fromUtf8(entry.rank);
        const QString cat = picture->toolTip();
        picture->setAccessibleName(cat.isEmpty() ? rank : rank + QStringLiteral("、") + cat);
        picture->setAccessibleDescription(rank);
        announcer->watchPicture(picture, rank);
    }

    if (auto *panel = control<QWidget>(form, "Panel1"))
        panel->setAccessibleName(QStringLiteral("おみくじの絵"));
    if (auto *frame = control<QWidget>(form, "Bevel1"))
        frame->setAccessibleName(QStringLiteral("おみくじの文の枠"));
    // The label's name stays its text, which is the fortune once drawn.
    if (label)
        label->setAccessibleDescription(QStringLiteral("おみくじの文"));
}
