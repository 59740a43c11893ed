// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "controls.h"
#include "fonts.h"
#include "drawclock.h"
#include "windowtest.h"

#include <QPainter>

// The fortune text in the label after a real draw, read back from its
// pixels: the advice lines keep their indents a full em wide, and the credit
// on the last line ends inside the text frame, set off to the right.  CTest
// runs it at 96 dpi and again on a 120 dpi screen.
class TestLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawnText_data();
    void drawnText();
    void creditKeepsItsBlanksWhereItFits();
    void lineEndsWhereTheFrameSays_data();
    void lineEndsWhereTheFrameSays();
    void pointsFollowTheWindowsResolution_data();
    void pointsFollowTheWindowsResolution();

private:
    CalendarClock previousClock = nullptr;
};

namespace {

const QChar ideographicSpace(0x3000);

// The first and last columns with ink in rows [top, top + height) of an
// image, or (-1, -1) where there is none.
QPair<int, int> inkColumns(const QImage &image, int top, int height, QRgb background)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < qMin(top + height, image.height()); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The ink of a text drawn on its own at x = 0 in a font: where the same text
// starts and ends without anything in front of it.
QPair<int, int> inkOnItsOwn(const QFont &font, const QString &text)
{
    const int em = font.pixelSize();
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 2 * em, em, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, image.width(), em), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return inkColumns(image, 0, em, qRgb(255, 255, 255));
}

qsizetype leadingBlanks(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line.at(n) == ideographicSpace || line.at(n) == QLatin1Char(' ')))
        ++n;
    return n;
}

} // namespace

void TestLabel::init()
{
    previousClock = setCalendarClock(fixedClock);
}

void TestLabel::cleanup()
{
    setCalendarClock(previousClock);
}

void TestLabel::drawnText_data()
{
    QTest::addColumn<int>("fortune");

    QTest::newRow("1: 爆吉, design font") << 1;
    QTest::newRow("2: ラブ大吉, three empty lines") << 2;
    QTest::newRow("3: 爆吉, no indent") << 3;
    QTest::newRow("4: 中吉") << 4;
    QTest::newRow("5: 吉, four lines of advice") << 5;
    QTest::newRow("6: 大吉, 32 blanks before the credit") << 6;
    QTest::newRow("7: 寿吉, staircase") << 7;
    QTest::newRow("8: 凶") << 8;
    QTest::newRow("9: 吉") << 9;
    QTest::newRow("10: 大吉") << 10;
    QTest::newRow("11: 超吉") << 11;
    QTest::newRow("12: 凶") << 12;
}

void TestLabel::drawnText()
{
    QFETCH(int, fortune);

    fixedSecond = secondFor(fortune);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    TLabel *label = form.label;
    const QFont font = label->font();
    const int em = font.pixelSize();
    const QStringList lines = label->caption().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(label->height(), 5 * em);
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = form.palette().color(QPalette::Window).rgb();
    // The inside of the bevel's frame, in the window's coordinates.
    const QRect frame = form.Bevel1->geometry().adjusted(2, 2, -2, -2);

    for (int i = 0; i < 4; ++i) {
        const QString line = lines.at(i);
        if (line.isEmpty())
            continue;
        const qsizetype indent = leadingBlanks(line);
        QVERIFY2(line.left(indent) == QString(indent, ideographicSpace),
                 qPrintable(QStringLiteral("line %1 opens with other blanks").arg(i + 1)));
        const QPair<int, int> ink = inkColumns(drawn, i * em, em, background);
        const QPair<int, int> own = inkOnItsOwn(font, line.mid(indent));
        QVERIFY2(ink.first >= 0, qPrintable(QStringLiteral("line %1 shows nothing").arg(i + 1)));
        // Each ideographic space of the indent is a full em; a line without
        // one starts where its text does on its own.  On a denser screen the
        // design font grows faster than the frame, and an indent may give up
        // a quarter of an em to keep its line inside.
        const int slack = screenPixelsPerInch() == 96 ? 0 : em / 4;
        const int indentWidth = ink.first - own.first;
        QVERIFY2(indentWidth <= indent * em && indentWidth >= indent * em - (indent ? slack : 0),
                 qPrintable(QStringLiteral("line %1: %2 ideographic spaces indent by %3 px, not %4 x %5")
                                .arg(i + 1)
                                .arg(indent)
                                .arg(indentWidth)
                                .arg(indent)
                                .arg(em)));
        QCOMPARE(ink.second - ink.first, own.second - own.first);
        QVERIFY2(label->x() + ink.second <= frame.right(),
                 qPrintable(QStringLiteral("line %1 ends at x %2, past the frame's %3")
                                .arg(i + 1)
                                .arg(label->x() + ink.second)
                                .arg(frame.right())));
    }

    const QString credit = lines.at(4).mid(leadingBlanks(lines.at(4)));
    QVERIFY(credit.startsWith(QChar(0xFF08)) && credit.endsWith(QChar(0xFF09)));
    const QPair<int, int> ink = inkColumns(drawn, 4 * em, em, background);
    const QPair<int, int> own = inkOnItsOwn(font, credit);
    // The credit itself is drawn whole, neither clipped nor squeezed.
    QCOMPARE(ink.second - ink.first, own.second - own.first);
    QVERIFY(ink.second < label->width());
    const int left = label->x() + ink.first;
    const int right = label->x() + ink.second;
    const QString where = QStringLiteral("credit at x %1..%2, frame inside %3..%4")
                              .arg(left)
                              .arg(right)
                              .arg(frame.left())
                              .arg(frame.right());
    // It ends inside the frame, in its right half, no further in from the
    // right than the text starts from the left (half an em for the bearing
    // of the closing parenthesis).
    QVERIFY2(right <= frame.right(), qPrintable(where));
    QVERIFY2(left > frame.center().x(), qPrintable(where));
    QVERIFY2(frame.right() - right <= label->x() - frame.left() + em / 2, qPrintable(where));
}

void TestLabel::creditKeepsItsBlanksWhereItFits()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TLabel *label = form.label;
    const int em = label->font().pixelSize();
    const QString credit = QStringLiteral("（Quor）");
    label->setCaption(QStringLiteral("一\n\n\n\n\u3000\u3000  \u3000") + credit);

    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = form.palette().color(QPalette::Window).rgb();
    const QPair<int, int> ink = inkColumns(drawn, 4 * em, em, background);
    const QPair<int, int> own = inkOnItsOwn(label->font(), credit);
    // Short enough to fit, the run keeps every blank at its width in the face.
    const int blanks = QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("\u3000\u3000  \u3000"));
    QVERIFY(blanks > 3 * em);
    QCOMPARE(ink.first - own.first, blanks);
}

// Where the label's rule, apart from any text of the program's, ends a line
// that opens with blanks, in the parent's coordinates.
enum class LineEnd {
    Natural,         // where its blanks carry it
    InsideFrame,     // at the inside of the frame's outline
    BalancedMargins, // as far in from the frame's right as the label is from its left
};
Q_DECLARE_METATYPE(LineEnd)
Q_DECLARE_METATYPE(TLabel::LastLine)

void TestLabel::lineEndsWhereTheFrameSays_data()
{
    QTest::addColumn<TLabel::LastLine>("lastLine");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("line");
    QTest::addColumn<LineEnd>("end");

    const QString longRun = QString(30, ideographicSpace) + QStringLiteral("（Quor）");
    const QString shortRun = QString(3, ideographicSpace) + QStringLiteral("（Quor）");
    const QString lastLong = QStringLiteral("一\n") + longRun;
    QTest::newRow("last line too long, inside the frame")
        << TLabel::LastLine::InsideFrame << lastLong << 1 << LineEnd::InsideFrame;
    QTest::newRow("last line too long, balancing the margins")
        << TLabel::LastLine::BalancesMargins << lastLong << 1 << LineEnd::BalancedMargins;
    QTest::newRow("last line that fits keeps its blanks")
        << TLabel::LastLine::BalancesMargins << QStringLiteral("一\n") + shortRun << 1 << LineEnd::Natural;
    QTest::newRow("other lines end inside the frame")
        << TLabel::LastLine::BalancesMargins << longRun + QStringLiteral("\n一") << 0 << LineEnd::InsideFrame;
    QTest::newRow("a single line is the last")
        << TLabel::LastLine::BalancesMargins << longRun << 0 << LineEnd::BalancedMargins;
}

void TestLabel::lineEndsWhereTheFrameSays()
{
    QFETCH(TLabel::LastLine, lastLine);
    QFETCH(QString, caption);
    QFETCH(int, line);
    QFETCH(LineEnd, end);

    QWidget window;
    window.resize(300, 120);
    auto *frame = new TBevel(&window);
    frame->setGeometry(5, 10, 290, 80);
    auto *label = new TLabel(&window);
    label->move(16, 19);
    label->setFontHeight(13);
    label->setFrame(frame, lastLine);
    label->setCaption(caption);

    const QStringList lines = caption.split(QLatin1Char('\n'));
    const int lineStart = int(lines.mid(0, line).join(QLatin1Char('\n')).size()) + (line > 0 ? 1 : 0);
    const int lastChar = lineStart + int(lines.at(line).size()) - 1;
    const int right = label->x() + label->characterRect(lastChar).right() + 1;
    const int frameRight = frame->x() + frame->width();
    int expected = 0;
    switch (end) {
    case LineEnd::Natural:
        expected = label->x() + QFontMetrics(label->font()).horizontalAdvance(lines.at(line));
        break;
    case LineEnd::InsideFrame:
        expected = frameRight - 2;
        break;
    case LineEnd::BalancedMargins:
        expected = frameRight - (label->x() - frame->x());
        break;
    }
    QCOMPARE(right, expected);

    // Drawn where it is laid out: its ink ends within the line's end.
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int em = label->font().pixelSize();
    const QPair<int, int> ink = inkColumns(drawn, line * em, em, label->palette().color(QPalette::Window).rgb());
    QVERIFY(ink.first >= 0);
    QVERIFY2(label->x() + ink.second < right,
             qPrintable(QStringLiteral("ink ends at %1, the line at %2").arg(label->x() + ink.second).arg(right)));
}

void TestLabel::pointsFollowTheWindowsResolution_data()
{
    QTest::addColumn<int>("windowPixelsPerInch");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");

    // The window keeps the resolution it was created for; a label that asked
    // the screen again would size 9 points by the screen's (96 or 120 dpi
    // under CTest) in the rows that differ from it.
    QTest::newRow("96 dpi window: 9 pt is 12 px") << 96 << 9 << 12;
    QTest::newRow("120 dpi window: 9 pt is 15 px") << 120 << 9 << 15;
    QTest::newRow("192 dpi window: 9 pt is 24 px") << 192 << 9 << 24;
}

void TestLabel::pointsFollowTheWindowsResolution()
{
    QFETCH(int, windowPixelsPerInch);
    QFETCH(int, points);
    QFETCH(int, pixels);

    QWidget window;
    setWindowPixelsPerInch(&window, windowPixelsPerInch);
    TLabel *label = new TLabel(&window);
    label->setFontSize(points);
    QCOMPARE(label->font().pixelSize(), pixels);
}

POROMEA_WINDOW_TEST_MAIN(TestLabel)
#include "tst_label.moc"
