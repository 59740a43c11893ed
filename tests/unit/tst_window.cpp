// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "formtest.h"
#include "assetlist.h"
#include "controls.h"
#include "designedlayout.h"
#include "exceptions.h"
#include "pictures.h"
#include "showntooltip.h"
#include "texts.h"
#include "windowtest.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientAreaIsFixedButMaximisable();
    void captionIconColoursAndFonts();
    void controlGeometry_data();
    void controlGeometry();
    void laterControlsLieAbove();
    void initialState();
    void onlyTheButtonTakesFocus();
    void tooltips_data();
    void tooltips();
    void picturesShownPixelForPixel_data();
    void picturesShownPixelForPixel();
    void bevelAndPanelEdges_data();
    void bevelAndPanelEdges();
    void labelKeepsEveryBlank_data();
    void labelKeepsEveryBlank();
    void labelBreaksAtLineFeedsOnly();
    void labelShowsMarkupAsText();
    void deferredPictureDecodedWhenShown();

private:
    QWidget *control(const QString &name) const;
    QWidget *control(const char *name) const { return control(QString::fromLatin1(name)); }
    QImage snapshot() const;

    TForm1 *form = nullptr;
};

namespace {

// The pictures' names, in the order the window creates their controls.
QList<const char *> pictureNames()
{
    QList<const char *> names;
    for (const AssetPicture &asset : assetPictures)
        names.append(asset.name);
    return names;
}

QString resourceOf(const QString &name)
{
    for (const AssetPicture &asset : assetPictures) {
        if (name == QLatin1String(asset.name))
            return QLatin1String(assetResourcePrefix) + QLatin1String(asset.file);
    }
    qFatal("no picture %s", qPrintable(name));
}

} // namespace

void TestWindow::init()
{
    form = new TForm1;
}

void TestWindow::cleanup()
{
    delete form;
    form = nullptr;
}

QWidget *TestWindow::control(const QString &name) const
{
    QWidget *found = form->findChild<QWidget *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QImage TestWindow::snapshot() const
{
    return form->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TestWindow::clientAreaIsFixedButMaximisable()
{
    QCOMPARE(form->size(), designedClientSize);
    // Dragging moves in steps of the size increment above the base size; a
    // step larger than any screen keeps the size at the base.
    QCOMPARE(form->baseSize(), designedClientSize);
    QVERIFY(form->sizeIncrement().width() >= 16384);
    QVERIFY(form->sizeIncrement().height() >= 16384);
    // Equal minimum and maximum sizes would take the maximise box away.
    QVERIFY(form->minimumSize() != form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Maximising leaves every control where it is.
    const QRect buttonBefore = control("Button1")->geometry();
    form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(control("Button1")->geometry(), buttonBefore);
}

void TestWindow::captionIconColoursAndFonts()
{
    QCOMPARE(form->windowTitle(), QStringLiteral(" ポロメア\u3000２００２"));
    // The icon at every size a title bar or task switcher may want; the
    // 32-pixel one is the designed icon file.
    QList<QSize> iconSizes = form->windowIcon().availableSizes();
    std::sort(iconSizes.begin(), iconSizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(iconSizes, QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    QCOMPARE(form->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             loadPicture(QLatin1String(assetResourcePrefix) + QStringLiteral("icon.ico"))
                 .convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    QCOMPARE(form->font().pixelSize(), 12);
    QCOMPARE(form->Button1->font().pixelSize(), 12);
    QCOMPARE(form->label->font().pixelSize(), 13);

    // The design face wherever it is installed; where it is not, any
    // proportional face that has every character the window and the label
    // show, the same for both.
    const QFontInfo face(form->font());
    const QString designFace = QStringLiteral("ＭＳ Ｐゴシック");
    if (QFontDatabase::hasFamily(designFace))
        QCOMPARE(face.family(), designFace);
    QVERIFY2(!face.fixedPitch(), qPrintable(face.family()));
    QCOMPARE(QFontInfo(form->Button1->font()).family(), face.family());
    QCOMPARE(QFontInfo(form->label->font()).family(), face.family());
    QString shown = form->windowTitle() + QStringLiteral("おみくじを引く閉じる");
    for (int id = 1; id <= 11; ++id)
        shown += QString::fromUtf8(fortuneText(id));
    const QFontMetrics metrics(form->label->font());
    QString missing;
    for (const uint code : shown.toUcs4()) {
        const char32_t c = code;
        const QString character = QString::fromUcs4(&c, 1);
        if (!QChar::isSpace(c) && !metrics.inFontUcs4(c) && !missing.contains(character))
            missing += character;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(face.family() + QStringLiteral(" lacks ") + missing));
}

void TestWindow::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("expected");

    // clang-format off
    QTest::newRow("Bevel1") << "Bevel1" << "Form1" << designedBevel;
    QTest::newRow("Panel1") << "Panel1" << "Form1" << designedPanel;
    QTest::newRow("Button1") << "Button1" << "Form1" << designedButton;
    // clang-format on
    for (const char *name : pictureNames())
        QTest::newRow(name) << name << "Panel1" << designedPicture;
}

void TestWindow::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, expected);
    QWidget *widget = control(name);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), expected);
}

void TestWindow::laterControlsLieAbove()
{
    // A parent's children are listed bottom to top.
    QStringList order;
    for (QObject *child : form->children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    QCOMPARE(order,
             (QStringList{QStringLiteral("Bevel1"), QStringLiteral("label"), QStringLiteral("Panel1"),
                          QStringLiteral("Button1")}));
    QStringList pictures;
    for (QObject *child : form->Panel1->children()) {
        if (child->isWidgetType())
            pictures << child->objectName();
    }
    QStringList expected;
    for (const char *name : pictureNames())
        expected << QString::fromLatin1(name);
    QCOMPARE(pictures, expected);
}

void TestWindow::initialState()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    for (const char *name : pictureNames())
        QCOMPARE(control(name)->isVisible(), QByteArray(name) == "title");
    QCOMPARE(form->label->caption(), QString());
    // An empty caption measures as one blank.
    const QFontMetrics metrics(form->label->font());
    // An empty caption measures as one space, one em high: 4 x 13 here.
    const QSize oneBlank(metrics.horizontalAdvance(QLatin1Char(' ')), 13);
    QCOMPARE(form->label->geometry(), QRect(designedTextOrigin, oneBlank));
    QCOMPARE(form->Button1->caption(), QStringLiteral("おみくじを引く"));
    QCOMPARE(form->Panel1->color(), aqua);
    QCOMPARE(QColor(snapshot().pixel(7, 7)).name(), aqua.name());
}

void TestWindow::onlyTheButtonTakesFocus()
{
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    for (QWidget *widget : controls) {
        if (widget != form->Button1)
            QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
    }
    form->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->Button1);
}

void TestWindow::tooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("title") << "title" << QStringLiteral("楽しい、楽しい、猫のおみくじだよ～");
    QTest::newRow("Image1") << "Image1" << QStringLiteral("まこちゃん♀(アメリカンショートヘアー)");
    QTest::newRow("Image2") << "Image2" << QStringLiteral("ぽんた♂＆みるく♀(雑種とチンチラシルバー)");
    QTest::newRow("Image3") << "Image3" << QStringLiteral("ミック");
    QTest::newRow("Image4") << "Image4" << QStringLiteral("ちび");
    QTest::newRow("Image5") << "Image5" << QStringLiteral("父ちゃん");
    QTest::newRow("Image6") << "Image6" << QStringLiteral("モルダー");
    QTest::newRow("Image7") << "Image7" << QStringLiteral("スカリー");
    QTest::newRow("Image8 has none") << "Image8" << QString();
    QTest::newRow("Image9") << "Image9" << QStringLiteral("ちゃば");
    QTest::newRow("Image10") << "Image10" << QStringLiteral("父ちゃん");
    QTest::newRow("Image11") << "Image11" << QStringLiteral("とらちゃん");
    QTest::newRow("Bevel1 has none") << "Bevel1" << QString();
    QTest::newRow("label has none") << "label" << QString();
    QTest::newRow("Panel1 has none") << "Panel1" << QString();
    QTest::newRow("Button1 has none") << "Button1" << QString();
}

void TestWindow::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    // The control under the pointer is the one picture that shows.  When
    // each tooltip comes and goes is measured on a real display.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QWidget *widget = control(name);
    if (widget->parentWidget() == form->Panel1) {
        for (const char *other : pictureNames())
            control(other)->setVisible(name == QLatin1String(other));
    }
    QCOMPARE(shownTooltip(widget), tooltip);
}

void TestWindow::picturesShownPixelForPixel_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : pictureNames())
        QTest::newRow(name) << name;
}

void TestWindow::picturesShownPixelForPixel()
{
    QFETCH(QString, name);
    auto *picture = qobject_cast<TImage *>(control(name));
    QVERIFY(picture);
    QCOMPARE(picture->picture().size(), designedPicture.size());
    QCOMPARE(picture->picture().devicePixelRatio(), 1.0);

    const QImage expected = loadPicture(resourceOf(name)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture->picture().convertToFormat(QImage::Format_RGB32), expected);

    // Shown alone, the picture covers its control from the top-left corner.
    for (const char *other : pictureNames())
        control(other)->setVisible(name == QLatin1String(other));
    const QImage shown = snapshot().copy(designedPictureInWindow);
    QCOMPARE(shown, expected);
}

void TestWindow::bevelAndPanelEdges_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("role"); // QPalette::ColorRole, or -1 for aqua

    const int background = QPalette::Window;
    const int light = QPalette::Light;
    const int dark = QPalette::Dark;
    const int panel = -1;

    // Bevel1, w x h: shadow outline over (0,0)-(w-2,h-2) of it, highlight
    // outline under it over (1,1)-(w-1,h-1).
    const QRect bevel = designedBevel;
    const QPoint bevelMiddle = bevel.center();
    QTest::newRow("bevel top-left corner") << bevel.topLeft() << dark;
    QTest::newRow("bevel second pixel in") << bevel.topLeft() + QPoint(1, 1) << light;
    QTest::newRow("bevel top edge") << QPoint(bevelMiddle.x(), bevel.top()) << dark;
    QTest::newRow("bevel top edge, second row") << QPoint(bevelMiddle.x(), bevel.top() + 1) << light;
    QTest::newRow("bevel top-right corner") << bevel.topRight() << background;
    QTest::newRow("bevel right edge") << QPoint(bevel.right(), bevelMiddle.y()) << light;
    QTest::newRow("bevel right edge, one in") << QPoint(bevel.right() - 1, bevelMiddle.y()) << dark;
    QTest::newRow("bevel bottom-right corner") << bevel.bottomRight() << light;
    QTest::newRow("bevel bottom-left corner") << bevel.bottomLeft() << background;
    QTest::newRow("bevel bottom edge, one up") << QPoint(bevelMiddle.x(), bevel.bottom() - 1) << dark;
    QTest::newRow("bevel inside, no fill") << bevelMiddle << background;

    // Panel1: light left and top, dark right and bottom.
    const QRect panelRect = designedPanel;
    const QPoint panelMiddle = panelRect.center();
    QTest::newRow("panel top-left corner") << panelRect.topLeft() << light;
    QTest::newRow("panel top edge end") << QPoint(panelRect.right() - 1, panelRect.top()) << light;
    QTest::newRow("panel top-right corner") << panelRect.topRight() << dark;
    QTest::newRow("panel bottom-left corner") << panelRect.bottomLeft() << dark;
    QTest::newRow("panel left edge") << QPoint(panelRect.left(), panelMiddle.y()) << light;
    QTest::newRow("panel inside the edge") << QPoint(panelRect.left() + 1, panelMiddle.y()) << panel;
    QTest::newRow("panel border beside the picture")
        << QPoint(designedPictureInWindow.left() - 1, panelMiddle.y()) << panel;
    QTest::newRow("panel border below the picture") << QPoint(panelMiddle.x(), panelRect.bottom() - 1) << panel;
}

void TestWindow::bevelAndPanelEdges()
{
    QFETCH(QPoint, at);
    QFETCH(int, role);
    const QPalette &colours = form->palette();
    // The edges can only be told apart where the colours differ.
    QVERIFY(colours.color(QPalette::Light).rgb() != colours.color(QPalette::Window).rgb());
    QVERIFY(colours.color(QPalette::Dark).rgb() != colours.color(QPalette::Window).rgb());
    const QColor expected = role < 0 ? aqua : colours.color(QPalette::ColorRole(role));
    QCOMPARE(QColor(snapshot().pixel(at)).name(), expected.name());
}

void TestWindow::labelKeepsEveryBlank_data()
{
    QTest::addColumn<QString>("blanks");

    QTest::newRow("ideographic spaces") << QStringLiteral("\u3000\u3000\u3000");
    QTest::newRow("spaces") << QStringLiteral("      ");
    QTest::newRow("mixed, as in a credit line") << QStringLiteral("\u3000     \u3000  \u3000\u3000");
}

void TestWindow::labelKeepsEveryBlank()
{
    QFETCH(QString, blanks);
    TLabel *label = form->label;
    const QFontMetrics metrics(label->font());
    // Each blank at its own width in the face: an ideographic space a full
    // em, an ASCII space the face's narrower one.
    const int em = label->font().pixelSize();
    QCOMPARE(metrics.horizontalAdvance(QChar(0x3000)), em);
    QVERIFY(metrics.horizontalAdvance(QLatin1Char(' ')) < em);
    const int blankWidth = metrics.horizontalAdvance(blanks);
    QVERIFY(blankWidth > 0);

    label->setCaption(blanks + QStringLiteral("猫"));
    QVERIFY(qAbs(label->width() - metrics.horizontalAdvance(blanks + QStringLiteral("猫"))) <= 1);
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = form->palette().color(QPalette::Window);
    // Nothing is drawn over the blanks, and the character after them is.
    int firstInk = -1;
    for (int x = 0; x < drawn.width() && firstInk < 0; ++x) {
        for (int y = 0; y < drawn.height(); ++y) {
            if (drawn.pixel(x, y) != background.rgb()) {
                firstInk = x;
                break;
            }
        }
    }
    // The character's ink starts where the blanks end, give or take its
    // side bearing: a quarter em at most.
    QVERIFY2(firstInk >= blankWidth - 1 && firstInk <= blankWidth + em / 4,
             qPrintable(QStringLiteral("ink at %1, blanks %2").arg(firstInk).arg(blankWidth)));
}

void TestWindow::labelBreaksAtLineFeedsOnly()
{
    TLabel *label = form->label;
    const QFontMetrics metrics(label->font());
    const QString longLine = QString(30, QChar(0x732B)); // 猫 x 30: wider than the window
    label->setCaption(longLine);
    const int em = label->font().pixelSize();
    QCOMPARE(label->height(), em);
    QVERIFY(label->width() > form->width());
    QCOMPARE(label->pos(), designedTextOrigin);

    label->setCaption(QStringLiteral("一\n\n\n\n五"));
    QCOMPARE(label->height(), 5 * em);
    QVERIFY(label->width() < 3 * metrics.horizontalAdvance(QChar(0x4E00)));
}

void TestWindow::labelShowsMarkupAsText()
{
    TLabel *label = form->label;
    const QString markup = QStringLiteral("<b>猫</b>");
    label->setCaption(markup);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Drawn as text, the tags take their own width; taken as markup, only
    // one bold character would show.
    QVERIFY(qAbs(label->width() - QFontMetrics(label->font()).horizontalAdvance(markup)) <= 1);
}

void TestWindow::deferredPictureDecodedWhenShown()
{
    TImage image(form->Panel1);
    image.hide();
    // A picture that cannot be read is not touched until it is shown; the
    // show then fails, naming it, and the control stays hidden.
    image.setPicture(QLatin1String(assetResourcePrefix) + QStringLiteral("missing.jpg"), TImage::Decoding::WhenShown);
    try {
        image.show();
        QFAIL("showing an unreadable picture did not fail");
    } catch (const Exception &e) {
        QVERIFY2(e.message().contains(QLatin1String("missing.jpg")), qPrintable(e.message()));
    }
    QVERIFY(image.isHidden());

    // A readable one is decoded by the show.
    image.setPicture(resourceOf(QStringLiteral("Image4")), TImage::Decoding::WhenShown);
    image.show();
    QCOMPARE(image.picture().convertToFormat(QImage::Format_RGB32),
             loadPicture(resourceOf(QStringLiteral("Image4"))).convertToFormat(QImage::Format_RGB32));
}

POROMEA_WINDOW_TEST_MAIN(TestWindow)
#include "tst_window.moc"
