#include "Unit1.h"

#include "accessibility.h"
#include "assetlist.h"
#include "controls.h"
#include "crtrandom.h"
#include "exceptions.h"
#include "outcomes.h"
#include "texts.h"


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

const PictureControl pictureControls[] = {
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

const AssetPicture &assetOf(const char *name)
{
    for (const AssetPicture &asset : assetPictures) {
        if (qstrcmp(asset.name, name) == 0)
            return asset;
    }
    throw Exception(QStringLiteral("No built-in picture %1").arg(QLatin1String(name)));
}

} // namespace

TForm1::TForm1(QWidget *Owner)
    : TForm(Owner)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral(" ポロメア　２００２"));
    setClientSize(300, 331);
    // The icon at every size it is offered at, the designed one at 32.
    QStringList icons;
    for (const AssetIcon &icon : assetIcons)
        icons.append(QStringLiteral(":/assets/") + QLatin1String(icon.file));
    loadIcon(icons);

    // Later siblings lie above earlier ones.
    Bevel1 = new TBevel(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(5, 220, 290, 80);

    label = new TLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->move(16, 229);
    label->setFontHeight(13);
    label->setFrame(Bevel1);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(5, 5, 290, 210);
    Panel1->setColor(aqua);

    for (const PictureControl &entry : pictureControls) {
        TImage *picture = new TImage(Panel1);
        this->*entry.control = picture;
        picture->setObjectName(QString::fromLatin1(entry.name));
        picture->setGeometry(5, 5, 280, 200);
        // The JPEG is the costliest picture to decode and shows for one
        // fortune in twelve, so it is decoded when it is first shown; so are
        // the fortunes' forms at twice the size, of which one is ever shown.
        const AssetPicture &asset = assetOf(entry.name);
        const bool shownAtStart = entry.control == &TForm1::title;
        const bool deferred = !shownAtStart
            && (qstrcmp(asset.kind, "jpeg") == 0 || picture->devicePixelRatioF() > 1.0);
        picture->setDoubleSizePicture(QStringLiteral(":/assets/") + QLatin1String(asset.doubleSize));
        picture->loadPicture(QStringLiteral(":/assets/") + QLatin1String(asset.file), deferred);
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

    WindowDescription description;
    description.title = QString::fromUtf8(applicationTitle);
    for (const PictureControl &entry : pictureControls)
        description.pictures.append({this->*entry.control, QString::fromUtf8(entry.rank)});
    description.picturePane = Panel1;
    description.textFrame = Bevel1;
    description.text = label;
    description.button = Button1;
    describeControls(description);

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
    picture->shownPicture();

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
    if (number < 1 || number > 11)
        throw Exception(QStringLiteral("No picture %1").arg(number));
    return this->*pictureControls[number].control;
}
