#include "accessibility.h"

#include "Unit1.h"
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

// The rank lettered on each fortune picture.
struct PictureRank
{
    TImage *TForm1::*control;
    const char *rank;
};

const PictureRank pictureRanks[] = {
    {&TForm1::Image1, "爆吉"},
    {&TForm1::Image2, "ラブ大吉"},
    {&TForm1::Image3, "爆吉"},
    {&TForm1::Image4, "中吉"},
    {&TForm1::Image5, "吉"},
    {&TForm1::Image6, "大吉"},
    {&TForm1::Image7, "寿吉"},
    {&TForm1::Image8, "凶"},
    {&TForm1::Image9, "吉"},
    {&TForm1::Image10, "大吉"},
    {&TForm1::Image11, "超吉"},
};

} // namespace

void installControlAccessibles()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(controlAccessible);
        installed = true;
    }
}

void describeControls(TForm1 &form)
{
    installControlAccessibles();

    form.title->setAccessibleName(QStringLiteral("ポロメア２００２"));
    form.title->setAccessibleDescription(form.title->toolTip());

    for (const PictureRank &entry : pictureRanks) {
        TImage *picture = form.*entry.control;
        const QString rank = QString::fromUtf8(entry.rank);
        const QString cat = picture->toolTip();
        picture->setAccessibleName(cat.isEmpty() ? rank : cat);
        picture->setAccessibleDescription(rank);
    }

    form.Panel1->setAccessibleName(QStringLiteral("おみくじの絵"));
    form.Bevel1->setAccessibleName(QStringLiteral("おみくじの文の枠"));
    // The label's name stays its text, which is the fortune once drawn.
    form.label->setAccessibleDescription(QStringLiteral("おみくじの文"));
}
