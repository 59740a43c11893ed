// SPDX-License-Identifier: MIT
// The window on screens of every density, in device pixels: the client area,
// the fonts, the controls' places, each picture's place and which form of the
// picture fills it, and the width of the frame's lines.
//
// A screen's density is fixed when the application object is made, so each
// row runs the window in a child process of this test on an offscreen screen
// of that resolution; the child reports what it measured and saves what the
// window shows, and the checks run here.

#include "Unit1.h"
#include "formtest.h"
#include "controls.h"
#include "designedlayout.h"
#include "drawclock.h"
#include "pictures.h"
#include "windowtest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// How a picture's place is filled.
enum class Fill {
    Designed,     // the designed form at its top-left, pixel for pixel; panel colour beyond
    DoubleSize,   // the form at twice the size, pixel for pixel
    DoubleScaled, // the form at twice the size, smoothly scaled to the place
};

QRect deviceRect(const QWidget *widget, const QWidget *window, qreal ratio)
{
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    return QRect(qRound(origin.x() * ratio), qRound(origin.y() * ratio), qRound(widget->width() * ratio),
                 qRound(widget->height() * ratio));
}

QJsonObject rectJson(const QRect &r)
{
    return {{QStringLiteral("x"), r.x()},
            {QStringLiteral("y"), r.y()},
            {QStringLiteral("w"), r.width()},
            {QStringLiteral("h"), r.height()}};
}

QRect jsonRect(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    return QRect(o[u"x"].toInt(), o[u"y"].toInt(), o[u"w"].toInt(), o[u"h"].toInt());
}

// The child: the window on a screen of the given resolution.  Saves what
// the window shows before and after drawing fortune 6 into outDir and prints
// its measurements as JSON.
int runWindowOnScreen(const char *program, int dpi, const QString &outDir)
{
    const QString config = QStringLiteral(POROMEA_SCREENS "/%1dpi.json").arg(dpi);
    if (!QFile::exists(config))
        return 2;
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());

    TApplication application(program);
    application.Initialize();
    TForm1 form;
    const qreal ratio = form.devicePixelRatioF();
    QJsonObject report;
    report[u"ratio"] = ratio;
    report[u"windowFont"] = qRound(form.font().pixelSize() * ratio);
    report[u"labelFont"] = qRound(form.label->font().pixelSize() * ratio);
    report[u"windowDpi"] = form.pixelsPerInch();
    report[u"keptSize"] = form.baseSize() == form.size();
    report[u"buttonFont"] = qRound(form.Button1->font().pixelSize() * ratio);
    report[u"button"] = rectJson(deviceRect(form.Button1, &form, ratio));
    report[u"title"] = rectJson(deviceRect(form.title, &form, ratio));
    report[u"panel"] = rectJson(deviceRect(form.Panel1, &form, ratio));
    report[u"frame"] = rectJson(deviceRect(form.Bevel1, &form, ratio));
    const QPixmap title = form.grab();
    report[u"client"] = QJsonObject{{QStringLiteral("w"), title.width()}, {QStringLiteral("h"), title.height()}};
    title.save(outDir + QStringLiteral("/title.png"));

    fixedSecond = secondFor(6);
    setCalendarClock(fixedClock);
    form.Button1->click();
    form.grab().save(outDir + QStringLiteral("/fortune.png"));
    report[u"fortune"] = rectJson(deviceRect(form.Image6, &form, ratio));
    report[u"label"] = rectJson(deviceRect(form.label, &form, ratio));
    report[u"drawnLabelFont"] = qRound(form.label->font().pixelSize() * ratio);
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact);
    return 0;
}

// The mean difference per colour channel of two images of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += qAbs(qRed(p[col]) - qRed(q[col])) + qAbs(qGreen(p[col]) - qGreen(q[col]))
                + qAbs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The lengths of the first `count` runs of one colour met from p on, one
// step at a time.
QList<int> runsFrom(const QImage &image, QPoint p, QPoint step, int count)
{
    QList<int> runs;
    QRgb colour = image.pixel(p);
    int length = 0;
    for (; image.rect().contains(p) && runs.size() < count; p += step) {
        if (image.pixel(p) == colour) {
            ++length;
        } else {
            runs.append(length);
            colour = image.pixel(p);
            length = 1;
        }
    }
    return runs;
}

// Checks the lines along the four sides of a box in a screenshot, at the
// middle of each side: from the edge inward, `lines` lines each `width`
// device pixels wide, and the window's colour just outside the box.
void checkLines(const QImage &shot, const QRect &box, int lines, int width, const QString &what)
{
    const QRgb window = shot.pixel(0, shot.height() / 2);
    const QPoint middle = box.center();
    const struct
    {
        const char *side;
        QPoint edge;
        QPoint inward;
    } sides[] = {
        {"left", QPoint(box.left(), middle.y()), QPoint(1, 0)},
        {"top", QPoint(middle.x(), box.top()), QPoint(0, 1)},
        {"right", QPoint(box.right(), middle.y()), QPoint(-1, 0)},
        {"bottom", QPoint(middle.x(), box.bottom()), QPoint(0, -1)},
    };
    for (const auto &side : sides) {
        const QString where = QStringLiteral("%1, %2 side").arg(what, QLatin1String(side.side));
        QVERIFY2(shot.pixel(side.edge - side.inward) == window,
                 qPrintable(where + QStringLiteral(": not the window's colour just outside")));
        const QList<int> runs = runsFrom(shot, side.edge, side.inward, lines);
        QVERIFY2(
            runs == QList<int>(lines, width),
            qPrintable(where
                       + QStringLiteral(": lines %1 device pixels wide, not %2")
                             .arg(QString::number(runs.value(0)) + QLatin1Char(' ') + QString::number(runs.value(1)))
                             .arg(width)));
    }
}

} // namespace

Q_DECLARE_METATYPE(Fill)

class TestWindowDensity : public QObject
{
    Q_OBJECT

private slots:
    void windowOnScreen_data();
    void windowOnScreen();

private:
    void checkPlace(const QImage &shot, const QRect &place, const QString &name, Fill fill, const QColor &border);
};

void TestWindowDensity::windowOnScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("windowDpi"); // the window's own resolution, in window pixels
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("windowFont");     // also the button's
    QTest::addColumn<int>("labelFont");      // before the draw
    QTest::addColumn<int>("drawnLabelFont"); // 9 points, after fortune 6's draw
    QTest::addColumn<QRect>("place");        // each picture's
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QPoint>("text"); // the label's top-left corner
    QTest::addColumn<Fill>("fill");

    QTest::newRow("96 dpi: as designed") << 96 << 96 << designedClientSize << 12 << 13 << 12 << designedPictureInWindow
                                         << designedPanel << designedBevel << designedButton << designedTextOrigin
                                         << Fill::Designed;
    // The layout grows by 15/12; the pictures keep their designed size.
    QTest::newRow("120 dpi: designed pictures, unstretched")
        << 120 << 120 << QSize(375, 414) << 15 << 17 << 15 << QRect(12, 12, 350, 250) << QRect(6, 6, 363, 263)
        << QRect(6, 275, 363, 100) << QRect(130, 380, 119, 31) << QPoint(20, 286) << Fill::Designed;
    QTest::newRow("144 dpi: twice-size form scaled to 3/4")
        << 144 << 72 << QSize(450, 496) << 18 << 20 << 18 << QRect(16, 16, 420, 300) << QRect(8, 8, 434, 314)
        << QRect(8, 330, 434, 120) << QRect(156, 456, 142, 38) << QPoint(24, 344) << Fill::DoubleScaled;
    // 175 %: Qt paints each window pixel as 2 device pixels, and the layout
    // grows by the window font's height over 12 in window pixels.  The 21
    // device pixels the designed rule gives the font are 10.5 window
    // pixels, and a font's height is whole window pixels: halves up, 11.  So
    // the window is 11/12 of the doubled design, 550 x 606, where the
    // designed rule alone (21/12) would make it 525 x 579.
    QTest::newRow("168 dpi: twice-size form scaled to 11/12, font 10.5 window pixels rounded up")
        << 168 << 84 << QSize(550, 606) << 22 << 24 << 22 << QRect(20, 20, 512, 366) << QRect(10, 10, 530, 384)
        << QRect(10, 404, 530, 146) << QRect(190, 558, 174, 46) << QPoint(30, 420) << Fill::DoubleScaled;
    QTest::newRow("192 dpi: twice-size form, pixel for pixel")
        << 192 << 96 << QSize(600, 662) << 24 << 26 << 24 << QRect(20, 20, 560, 400) << QRect(10, 10, 580, 420)
        << QRect(10, 440, 580, 160) << QRect(208, 608, 190, 50) << QPoint(32, 458) << Fill::DoubleSize;
    QTest::newRow("288 dpi: twice-size form scaled to 3/2")
        << 288 << 96 << QSize(900, 993) << 36 << 39 << 36 << QRect(30, 30, 840, 600) << QRect(15, 15, 870, 630)
        << QRect(15, 660, 870, 240) << QRect(312, 912, 285, 75) << QPoint(48, 687) << Fill::DoubleScaled;
}

void TestWindowDensity::windowOnScreen()
{
    QFETCH(int, dpi);
    QFETCH(int, windowDpi);
    QFETCH(QSize, client);
    QFETCH(int, windowFont);
    QFETCH(int, labelFont);
    QFETCH(int, drawnLabelFont);
    QFETCH(QRect, place);
    QFETCH(QRect, panel);
    QFETCH(QRect, frame);
    QFETCH(QRect, button);
    QFETCH(QPoint, text);
    QFETCH(Fill, fill);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--screen"), QString::number(dpi), dir.path()});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    const QJsonObject report = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    QVERIFY(!report.isEmpty());

    QCOMPARE(report[u"windowDpi"].toInt(), windowDpi);
    QCOMPARE(QSize(report[u"client"][u"w"].toInt(), report[u"client"][u"h"].toInt()), client);
    QVERIFY2(report[u"keptSize"].toBool(), "the window does not keep its size");
    QCOMPARE(report[u"windowFont"].toInt(), windowFont);
    QCOMPARE(report[u"buttonFont"].toInt(), windowFont);
    QCOMPARE(report[u"labelFont"].toInt(), labelFont);
    QCOMPARE(report[u"drawnLabelFont"].toInt(), drawnLabelFont);
    QCOMPARE(jsonRect(report[u"title"]), place);
    QCOMPARE(jsonRect(report[u"fortune"]), place);
    QCOMPARE(jsonRect(report[u"panel"]), panel);
    QCOMPARE(jsonRect(report[u"frame"]), frame);
    QCOMPARE(jsonRect(report[u"button"]), button);
    // The fortune's text starts where it did before the draw, and stays
    // inside its frame.
    const QRect label = jsonRect(report[u"label"]);
    QCOMPARE(label.topLeft(), text);
    QVERIFY2(frame.adjusted(1, 1, -1, -1).contains(label),
             qPrintable(QStringLiteral("label %1,%2 %3x%4 leaves its frame %5,%6 %7x%8")
                            .arg(label.x())
                            .arg(label.y())
                            .arg(label.width())
                            .arg(label.height())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));

    const QImage title = rgb(QImage(dir.filePath(QStringLiteral("title.png"))));
    const QImage fortune = rgb(QImage(dir.filePath(QStringLiteral("fortune.png"))));
    QCOMPARE(title.size(), client);

    // Every line of the panel's edge and of the text's frame is one window
    // pixel wide, as a window at the designed size blown up would show it.
    const int linePixels = qRound(report[u"ratio"].toDouble());
    for (const auto &[name, shot] : {std::pair{"before the draw", title}, std::pair{"after", fortune}}) {
        checkLines(shot, panel, 1, linePixels, QStringLiteral("panel ") + QLatin1String(name));
        checkLines(shot, frame, 2, linePixels, QStringLiteral("frame ") + QLatin1String(name));
        if (QTest::currentTestFailed())
            return;
    }
    checkPlace(title, place, QStringLiteral("title"), fill, aqua);
    if (QTest::currentTestFailed())
        return;
    checkPlace(fortune, place, QStringLiteral("Image6"), fill, yellow);
}

void TestWindowDensity::checkPlace(const QImage &shot, const QRect &place, const QString &name, Fill fill,
                                   const QColor &border)
{
    // The panel's colour shows just outside the picture's place.
    QCOMPARE(QColor(shot.pixel(place.left() - 1, place.center().y())), border);
    QCOMPARE(QColor(shot.pixel(place.center().x(), place.bottom() + 1)), border);

    const QImage shown = shot.copy(place);
    const QImage designed = rgb(loadPicture(QStringLiteral(":/assets/%1.bmp").arg(name)));
    // Decoded by Qt's reader, not by the program.
    const QImage doubleSize = rgb(QImage(QStringLiteral(":/assets/2x/%1.png").arg(name)));
    QCOMPARE(doubleSize.size(), designedPicture.size() * 2);

    switch (fill) {
    case Fill::Designed: {
        const QSize size = designedPicture.size();
        QCOMPARE(shown.copy(QRect(QPoint(0, 0), size)), designed);
        if (place.width() > size.width()) {
            QCOMPARE(QColor(shown.pixel(size.width(), size.height() / 2)), border);
            QCOMPARE(QColor(shown.pixel(size.width() / 2, size.height())), border);
            QCOMPARE(QColor(shown.pixel(place.width() - 1, place.height() - 1)), border);
        }
        break;
    }
    case Fill::DoubleSize:
        QCOMPARE(shown, doubleSize);
        break;
    case Fill::DoubleScaled: {
        // Close to the twice-size form scaled to the place, and much closer
        // than the designed form blown up to it.
        const double fromDouble =
            meanDifference(shown, doubleSize.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const double fromDesigned =
            meanDifference(shown, designed.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        qInfo("%s: mean difference %.2f from the twice-size form, %.2f from the designed one", qPrintable(name),
              fromDouble, fromDesigned);
        QVERIFY2(fromDouble < 1.0, qPrintable(QString::number(fromDouble)));
        QVERIFY2(fromDouble * 3 < fromDesigned, qPrintable(QString::number(fromDesigned)));
        break;
    }
    }
}

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--screen") == 0)
        return runWindowOnScreen(argv[0], QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));
    QCoreApplication application(argc, argv);
    TestWindowDensity test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_density.moc"
