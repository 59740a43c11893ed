#include "Unit1.h"
#include "controls.h"
#include "fonts.h"
#include "crtrandom.h"
#include "drawclock.h"
#include "pictures.h"
#include "windowtest.h"

#include <QTemporaryDir>

// The window on a 120 dpi screen, where the 12-pixel design font becomes 15
// pixels and the layout grows by 15/12 while the pictures keep their size.
class TestWindowDpi : public QObject
{
    Q_OBJECT

private slots:
    void screenIs120Dpi();
    void clientArea();
    void controlGeometry_data();
    void controlGeometry();
    void fonts();
    void picturesAreNotStretched();
    void ninePointsAfterTheDraw();
};

namespace {

const QColor aqua(0, 255, 255);

} // namespace

void TestWindowDpi::screenIs120Dpi()
{
    QCOMPARE(screenPixelsPerInch(), 120);
}

void TestWindowDpi::clientArea()
{
    TForm1 form;
    QCOMPARE(form.PixelsPerInch(), 120);
    QCOMPARE(form.size(), QSize(375, 414));
    QCOMPARE(form.baseSize(), QSize(375, 414));
}

void TestWindowDpi::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("Bevel1") << "Bevel1" << QRect(6, 275, 363, 100);
    QTest::newRow("Panel1") << "Panel1" << QRect(6, 6, 363, 263);
    QTest::newRow("Button1") << "Button1" << QRect(130, 380, 119, 31);
    QTest::newRow("title") << "title" << QRect(6, 6, 350, 250);
    QTest::newRow("Image4") << "Image4" << QRect(6, 6, 350, 250);
    QTest::newRow("Image11") << "Image11" << QRect(6, 6, 350, 250);
}

void TestWindowDpi::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    TForm1 form;
    QWidget *widget = form.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), expected);
}

void TestWindowDpi::fonts()
{
    TForm1 form;
    QCOMPARE(form.font().pixelSize(), 15);
    QCOMPARE(form.Button1->font().pixelSize(), 15);
    // 13 px is 8 points here; 8 points scaled by 15/12 is 10 points, 17 px.
    QCOMPARE(form.label->font().pixelSize(), 17);
    QCOMPARE(form.label->pos(), QPoint(20, 286));
}

void TestWindowDpi::picturesAreNotStretched()
{
    TForm1 form;
    QCOMPARE(form.title->picture().size(), QSize(280, 200));
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The title control starts at (12, 12) in the window: panel at 6, control
    // 6 further in.
    const QImage expected = loadPicture(QStringLiteral(":/assets/title.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.copy(12, 12, 280, 200), expected);
    // Beyond the picture, nothing is painted and the panel shows through.
    QCOMPARE(QColor(shot.pixel(12 + 280, 12 + 100)).name(), aqua.name());
    QCOMPARE(QColor(shot.pixel(12 + 100, 12 + 200)).name(), aqua.name());
    QCOMPARE(QColor(shot.pixel(12 + 349, 12 + 249)).name(), aqua.name());
}

void TestWindowDpi::ninePointsAfterTheDraw()
{
    fixedSecond = secondFor(6);
    const CalendarClock previous = setCalendarClock(fixedClock);
    TForm1 form;
    form.Button1->click();
    setCalendarClock(previous);
    QVERIFY(form.Image6->isVisibleTo(&form));
    // 9 points at 120 dpi.
    QCOMPARE(form.label->font().pixelSize(), 15);
}

int main(int argc, char *argv[])
{
    // A screen of 120 dots per inch for the offscreen platform.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(config));
    file.write(R"({"windowFrameMargins": false, "screens": [{"name": "dpi120", "x": 0, "y": 0,
        "width": 1280, "height": 1024, "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());

    TApplication application(argv[0]);
    application.Initialize();
    TestWindowDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_dpi.moc"
