#include "accessibility.h"

#include "Unit1.h"
#include "controls.h"

#include <QAccessible>
#include <QAccessibleImageInterface>
#include <QAccessibleWidget>

namespace {

// A picture control as an image: the description is what the picture shows
// in words, and the image's size is that of the picture, not the control.
class PictureAccessible : public QAccessibleWidget, public QAccessibleImageInterface
{
public:
    explicit PictureAccessible(TImage *image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return image()->picture().size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    TImage *image() const { return static_cast<TImage *>(widget()); }
};

// Plain widgets read as fillers; the picture controls are images and the
// panel that holds them is a pane.
QAccessibleInterface *controlAccessible(const QString &, QObject *object)
{
    if (auto *image = qobject_cast<TImage *>(object))
        return new PictureAccessible(image);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Pane);
    return nullptr;
}

void installControlAccessibles()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(controlAccessible);
        installed = true;
    }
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
