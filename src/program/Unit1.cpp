// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "announcement.h"
#include "assetlist.h"
#include "controls.h"
#include "crtrandom.h"
#include "exceptions.h"
#include "outcomes.h"
#include "scaling.h"
#include "texts.h"

#include <iterator>

TForm1 *Form1 = nullptr;

namespace {

const QColor aqua(0, 255, 255);
const QColor yellow(255, 255, 0);

// The window's twelve picture controls, in creation order: the title picture,
// then the fortune pictures 1 to 11.  One row holds everything about a
// picture but its files (assetlist.h): the form's field and the control's
// name, which is the picture's, the tooltip naming the cat (none for the
// bad-luck picture) and the luck rank lettered on it (none for the title).
struct PictureControl
{
    TImage *TForm1::*control;
    const char *name;
    const char *hint;
    const char *rank;
};

constexpr PictureControl pictureControls[] = {
    {&TForm1::title, "title", "楽しい、楽しい、猫のおみくじだよ～", nullptr},
    {&TForm1::Image1, "Image1", "まこちゃん♀(アメリカンショートヘアー)", "爆吉"},
    {&TForm1::Image2, "Image2", "ぽんた♂＆みるく♀(雑種とチンチラシルバー)", "ラブ大吉"},
    {&TForm1::Image3, "Image3", "ミック", "爆吉"},
    {&TForm1::Image4, "Image4", "ちび", "中吉"},
    {&TForm1::Image5, "Image5", "父ちゃん", "吉"},
    {&TForm1::Image6, "Image6", "モルダー", "大吉"},
    {&TForm1::Image7, "Image7", "スカリー", "寿吉"},
    {&TForm1::Image8, "Image8", nullptr, "凶"},
    {&TForm1::Image9, "Image9", "ちゃば", "吉"},
    {&TForm1::Image10, "Image10", "父ちゃん", "大吉"},
    {&TForm1::Image11, "Image11", "とらちゃん", "超吉"},
};

// The table and the list of built-in pictures (cmake/Pictures.cmake) name
// the same pictures in the same order, so the i-th control shows the i-th
// picture of the list.
constexpr bool sameName(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool controlsFollowAssetList()
{
    for (std::size_t i = 0; i < std::size(pictureControls); ++i) {
        if (!sameName(pictureControls[i].name, assetPictures[i].name))
            return false;
    }
    return true;
}

static_assert(std::size(pictureControls) == std::size(assetPictures),
              "one picture control for each built-in picture in cmake/Pictures.cmake");
static_assert(controlsFollowAssetList(), "the picture controls in the order cmake/Pictures.cmake lists the pictures");

QString assetResource(const char *file)
{
    return QLatin1String(assetResourcePrefix) + QLatin1String(file);
}

} // namespace

TForm1::TForm1(QWidget *Owner)
    : TForm(Owner)
{
    setObjectName(QStringLiteral("Form1"));
    // The caption as designed, apart from the application's title: one
    // space, the name, an ideographic space, the digits.  Taskbars and title
    // bars show it character for character, so neither the leading space nor
    // the ideographic one is a slip to tidy away.
    setCaption(QStringLiteral(" ポロメア　２００２"));
    setClientSize(300, 331);
    // The icon at every size it is offered at, the designed one at 32.
    QStringList icons;
    for (const AssetIcon &icon : assetIcons)
        icons.append(assetResource(icon.file));
    loadIcon(icons);

    // Later siblings lie above earlier ones.
    Bevel1 = new TBevel(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(5, 220, 290, 80);

    label = new TLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->move(16, 229);
    label->setFontHeight(13);
    // The credit that ends each fortune text stands on its last line, set
    // off to the right by a long run of blanks laid out for a face with a
    // narrower ideographic space.  In the faces we substitute (IPA P Gothic
    // and the other Japanese faces Debian ships) it would run past the
    // window's right edge; so the last line ends no further in from the
    // frame's right side than the text starts from its left.  A line of
    // advice only has to stay inside the frame; its indent gives way only
    // where the design font, scaled up through its point size, grows faster
    // than the frame.
    label->setFrame(Bevel1, TLabel::LastLine::BalancesMargins);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(5, 5, 290, 210);
    Panel1->setColor(aqua);

    for (std::size_t i = 0; i < std::size(pictureControls); ++i) {
        const PictureControl &entry = pictureControls[i];
        const AssetPicture &asset = assetPictures[i];
        TImage *picture = new TImage(Panel1);
        this->*entry.control = picture;
        picture->setObjectName(QString::fromLatin1(entry.name));
        picture->setGeometry(5, 5, pictureWidth, pictureHeight);
        // The JPEG is the costliest picture to decode and shows for one
        // fortune in twelve, so it is decoded when it is first shown; so are
        // the fortunes' forms at twice the size, of which one is ever shown.
        const bool shownAtStart = entry.control == &TForm1::title;
        const bool deferred =
            !shownAtStart && (qstrcmp(asset.kind, "jpeg") == 0 || isHighDensity(picture->devicePixelRatioF()));
        picture->setDoubleSizePicture(assetResource(asset.doubleSize));
        picture->setPicture(assetResource(asset.file), deferred ? TImage::Decoding::WhenShown : TImage::Decoding::Now);
        if (entry.hint)
            picture->setHint(QString::fromUtf8(entry.hint));
        picture->setVisible(shownAtStart);
    }

    Button1 = new TButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(104, 304, 95, 25);
    Button1->setCaption(QStringLiteral("おみくじを引く"));
    Button1->setFocus();

    scaleToScreen();

    describeForScreenReaders();

    connect(Button1, &TButton::activated, this, &TForm1::Button1Click);
    connect(this, &TForm::created, this, &TForm1::FormCreate);
    emitCreated();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate(QObject *)
{
    drawn = 0;
}

void TForm1::Button1Click(QObject *)
{
    if (drawn == 1) {
        close();
        return;
    }
    // The fortune and its picture, in the variant this screen shows, come
    // first: a picture that cannot be decoded fails the draw before anything
    // on the window has changed, so the window stays ready for another press.
    crtSrand(calendarSeconds());
    const Outcome &outcome = outcomeFor(fortuneNumber(crtRand()));
    TImage *picture = fortunePicture(outcome.picture);
    picture->decodeShownPicture();

    title->hide();
    Button1->setCaption(QStringLiteral("閉じる"));
    drawn = 1;
    Panel1->setColor(yellow);
    picture->show();
    if (outcome.ninePoint)
        label->setFontSize(9);
    label->setCaption(QString::fromUtf8(fortuneText(outcome.text)));
}

TImage *TForm1::fortunePicture(int number) const
{
    // pictureControls[0] is the title; the fortune pictures follow in order.
    if (number < 1 || std::size_t(number) >= std::size(pictureControls))
        throw Exception(QStringLiteral("No picture %1").arg(number));
    return this->*pictureControls[number].control;
}

void TForm1::describeForScreenReaders()
{
    // A fortune's luck rank is lettered on its picture and shown nowhere
    // else, so each fortune picture is named by its rank, then the cat its
    // tooltip names, and described by its rank: reviewing the window finds
    // the rank, and tells apart two pictures of one cat.  The bad-luck
    // picture, which has no tooltip, is named for its rank alone.  The title
    // picture is named after the program and described by its tooltip.
    // When a fortune picture first comes into view, a notification announces
    // its rank, then the fortune's text (ShowAnnouncer).
    auto *announcer = new ShowAnnouncer(this, label, Button1);
    for (const PictureControl &entry : pictureControls) {
        TImage *picture = this->*entry.control;
        const QString hint = picture->toolTip();
        if (!entry.rank) {
            picture->setAccessibleName(QString::fromUtf8(applicationTitle));
            picture->setAccessibleDescription(hint);
            continue;
        }
        const QString rank = QString::fromUtf8(entry.rank);
        picture->setAccessibleName(hint.isEmpty() ? rank : rank + QStringLiteral("、") + hint);
        picture->setAccessibleDescription(rank);
        announcer->watch(picture, rank);
    }

    Panel1->setAccessibleName(QStringLiteral("おみくじの絵"));
    Bevel1->setAccessibleName(QStringLiteral("おみくじの文の枠"));
    // The label's name stays its text, which is the fortune once drawn.
    label->setAccessibleDescription(QStringLiteral("おみくじの文"));
}
