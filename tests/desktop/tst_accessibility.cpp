// What a screen reader learns about the window through Qt's accessibility
// interfaces: each control's name, description and role, and after a draw the
// picture, text and caption that show, the notification that announces the
// fortune, and the label's text as a text interface reads it.

#include "Unit1.h"
#include "application.h"
#include "controls.h"
#include "crtrandom.h"
#include "drawclock.h"
#include "fortunetable.h"
#include "showntooltip.h"
#include "outcomes.h"
#include "texts.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void pictures_data();
    void pictures();
    void drawReadsAsPictureRankAndText_data();
    void drawReadsAsPictureRankAndText();
    void onlyTheEmptyLabelAndTheNotificationAreUnnamed();
    void drawIsAnnouncedByANotification_data();
    void drawIsAnnouncedByANotification();
    void labelOffersTheTextShown_data();
    void labelOffersTheTextShown();

private:
    QWidget *control(const QString &name) const;
    void drawFortune(int number);
    QList<QAccessibleInterface *> notifications() const;

    TForm1 *form = nullptr;
};

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface *accessibleOf(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        qFatal("no accessible interface for %s", widget->metaObject()->className());
    return iface;
}

// Every accessible object below the root, depth first.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &into)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        into.append(child);
        collect(child, into);
    }
}

} // namespace

QWidget *TestAccessibility::control(const QString &name) const
{
    const QHash<QString, QWidget *> controls = {
        {QStringLiteral("title"), form->title},   {QStringLiteral("Image1"), form->Image1},   {QStringLiteral("Image2"), form->Image2},
        {QStringLiteral("Image3"), form->Image3}, {QStringLiteral("Image4"), form->Image4},   {QStringLiteral("Image5"), form->Image5},
        {QStringLiteral("Image6"), form->Image6}, {QStringLiteral("Image7"), form->Image7},   {QStringLiteral("Image8"), form->Image8},
        {QStringLiteral("Image9"), form->Image9}, {QStringLiteral("Image10"), form->Image10}, {QStringLiteral("Image11"), form->Image11},
        {QStringLiteral("Panel1"), form->Panel1}, {QStringLiteral("Bevel1"), form->Bevel1},   {QStringLiteral("label"), form->label},
        {QStringLiteral("Button1"), form->Button1}, {QStringLiteral("Form1"), form},
    };
    QWidget *widget = controls.value(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

void TestAccessibility::init()
{
    form = new TForm1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestAccessibility::cleanup()
{
    delete form;
    form = nullptr;
    setCalendarClock(nullptr);
}

void TestAccessibility::drawFortune(int number)
{
    fixedSecond = secondFor(number);
    setCalendarClock(fixedClock);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QAccessible::Role>("role");

    QTest::newRow("Form1: a window, named by its caption")
        << "Form1" << " ポロメア　２００２" << "" << QAccessible::Window;
    QTest::newRow("Panel1: the pane of pictures") << "Panel1" << "おみくじの絵" << "" << QAccessible::Pane;
    QTest::newRow("Bevel1: the frame of the text") << "Bevel1" << "おみくじの文の枠" << "" << QAccessible::Client;
    QTest::newRow("label: empty before the draw, described")
        << "label" << "" << "おみくじの文" << QAccessible::StaticText;
    QTest::newRow("Button1: its caption") << "Button1" << "おみくじを引く" << "" << QAccessible::Button;
}

void TestAccessibility::controls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QAccessible::Role, role);

    QAccessibleInterface *iface = accessibleOf(this->control(control));
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::pictures_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("rank"); // null: the title, which has none
    QTest::addColumn<QString>("name"); // null: the rank, then the text of the control's tooltip

    QTest::newRow("title: the program, described by its tooltip") << "title" << QString() << "ポロメア２００２";
    QTest::newRow("Image1: 爆吉, then its cat") << "Image1" << "爆吉" << QString();
    QTest::newRow("Image2: ラブ大吉, then its two cats") << "Image2" << "ラブ大吉" << QString();
    QTest::newRow("Image3: 爆吉, then its cat") << "Image3" << "爆吉" << QString();
    QTest::newRow("Image4: 中吉, then its cat") << "Image4" << "中吉" << QString();
    QTest::newRow("Image5: 吉, then 父ちゃん") << "Image5" << "吉" << QString();
    QTest::newRow("Image6: 大吉, then its cat") << "Image6" << "大吉" << QString();
    QTest::newRow("Image7: 寿吉, then its cat") << "Image7" << "寿吉" << QString();
    QTest::newRow("Image8: no tooltip, named for its rank 凶") << "Image8" << "凶" << "凶";
    QTest::newRow("Image9: 吉, then its cat") << "Image9" << "吉" << QString();
    QTest::newRow("Image10: 大吉, then 父ちゃん again") << "Image10" << "大吉" << QString();
    QTest::newRow("Image11: 超吉, then its cat") << "Image11" << "超吉" << QString();
}

void TestAccessibility::pictures()
{
    QFETCH(QString, control);
    QFETCH(QString, rank);
    QFETCH(QString, name);

    // A screen reader reads what a sighted user finds in the tooltip, after
    // the rank that the picture is lettered with: reviewing the window finds
    // the rank, and tells apart two pictures of one cat.
    QWidget *picture = this->control(control);
    const QString tooltip = shownTooltip(picture);
    if (name.isNull() || rank.isNull())
        QVERIFY2(!tooltip.isEmpty(), "no tooltip comes up over the picture");
    QAccessibleInterface *iface = accessibleOf(picture);
    QCOMPARE(iface->text(QAccessible::Name), name.isNull() ? rank + QStringLiteral("、") + tooltip : name);
    QCOMPARE(iface->text(QAccessible::Description), rank.isNull() ? tooltip : rank);
    QCOMPARE(iface->role(), QAccessible::Graphic);
}

void TestAccessibility::drawReadsAsPictureRankAndText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("picture"); // read by the text of its tooltip, or by its rank without one
    QTest::addColumn<QString>("rank");
    QTest::addColumn<int>("text");

    for (const ExpectedFortune &f : expectedFortunes)
        QTest::newRow(qPrintable(QStringLiteral("%1: %2, %3, T%4")
                                     .arg(f.number).arg(QString::fromLatin1(f.picture), QString::fromUtf8(f.rank)).arg(f.text)))
                << f.number << QString::fromLatin1(f.picture) << QString::fromUtf8(f.rank) << f.text;
}

void TestAccessibility::drawReadsAsPictureRankAndText()
{
    QFETCH(int, number);
    QFETCH(QString, picture);
    QFETCH(QString, rank);
    QFETCH(int, text);

    drawFortune(number);

    // What shows in the pane is the one picture a screen reader reads.
    QAccessibleInterface *pane = accessibleOf(form->Panel1);
    QList<QAccessibleInterface *> shown;
    for (int i = 0; i < pane->childCount(); ++i) {
        if (!pane->child(i)->state().invisible)
            shown.append(pane->child(i));
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->object(), static_cast<QObject *>(this->control(picture)));
    QCOMPARE(shown[0]->role(), QAccessible::Graphic);
    const QString tooltip = shownTooltip(this->control(picture));
    QCOMPARE(shown[0]->text(QAccessible::Name), tooltip.isEmpty() ? rank : rank + QStringLiteral("、") + tooltip);
    QCOMPARE(shown[0]->text(QAccessible::Description), rank);

    // The label reads as the fortune's text, every line and blank of it.
    QAccessibleInterface *label = accessibleOf(form->label);
    QCOMPARE(label->text(QAccessible::Name), QString::fromUtf8(fortuneText(text)));
    QCOMPARE(accessibleOf(form->Button1)->text(QAccessible::Name), QStringLiteral("閉じる"));
}

void TestAccessibility::onlyTheEmptyLabelAndTheNotificationAreUnnamed()
{
    auto unnamed = [this] {
        QList<QAccessibleInterface *> all;
        collect(accessibleOf(form), all);
        QStringList names;
        for (QAccessibleInterface *iface : all) {
            if (iface->text(QAccessible::Name).isEmpty())
                names.append(QString::fromLatin1(iface->object()->metaObject()->className()));
        }
        return names;
    };
    QCOMPARE(unnamed(), QStringList{QStringLiteral("TLabel")});
    drawFortune(3);
    QCOMPARE(unnamed(), QStringList{});
    // The notification that follows speaks through the label inside it.
    QTRY_COMPARE(notifications().size(), 1);
    QCOMPARE(unnamed(), QStringList{QStringLiteral("Announcement")});
}

QList<QAccessibleInterface *> TestAccessibility::notifications() const
{
    QList<QAccessibleInterface *> all;
    collect(accessibleOf(form), all);
    QList<QAccessibleInterface *> found;
    for (QAccessibleInterface *iface : all) {
        if (iface->role() == QAccessible::Notification)
            found.append(iface);
    }
    return found;
}

void TestAccessibility::drawIsAnnouncedByANotification_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("rank");
    QTest::addColumn<int>("text");

    QTest::newRow("1: 爆吉, T1") << 1 << "爆吉" << 1;
    QTest::newRow("5: 吉, T5") << 5 << "吉" << 5;
    QTest::newRow("10: 大吉, T9") << 10 << "大吉" << 9;
    QTest::newRow("12: 凶, T11") << 12 << "凶" << 11;
}

void TestAccessibility::drawIsAnnouncedByANotification()
{
    QFETCH(int, number);
    QFETCH(QString, rank);
    QFETCH(int, text);

    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QVERIFY(notifications().isEmpty());
    drawFortune(number);
    const QImage drawn = form->grab().toImage();

    // Screen readers present a notification as it appears, with the text of
    // the labels in it: here one, the rank, then the text shown.
    QTRY_COMPARE(notifications().size(), 1);
    QAccessibleInterface *notice = notifications().constFirst();
    const QString message = rank + QLatin1Char('\n') + QString::fromUtf8(fortuneText(text));
    QVERIFY(!notice->state().invisible);
    QCOMPARE(notice->text(QAccessible::Name), QString());
    QCOMPARE(notice->childCount(), 1);
    QAccessibleInterface *label = notice->child(0);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QVERIFY(!label->state().invisible);
    QCOMPARE(label->text(QAccessible::Name), message);
    QVERIFY(label->relations().isEmpty());
    // The focused button, read again, carries the same message.
    QCOMPARE(accessibleOf(form->Button1)->text(QAccessible::Description), message);

    // The window looks as it did, and the focus stays on the button, which a
    // Tab does not move.
    QCOMPARE(form->grab().toImage(), drawn);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Button1);

    // Shown once: hiding and showing the window announces nothing new.
    form->hide();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCoreApplication::processEvents();
    QCOMPARE(notifications().size(), 1);
}

void TestAccessibility::labelOffersTheTextShown_data()
{
    QTest::addColumn<int>("number"); // 0: before the draw
    QTest::addColumn<int>("text");

    QTest::newRow("before the draw: empty") << 0 << 0;
    QTest::newRow("1: T1, a credit whose blanks are set narrower") << 1 << 1;
    QTest::newRow("6: T6, a credit that opens with spaces") << 6 << 6;
    QTest::newRow("7: T7, a staircase of indents") << 7 << 7;
    QTest::newRow("8: T11, in 9 points") << 8 << 11;
}

void TestAccessibility::labelOffersTheTextShown()
{
    QFETCH(int, number);
    QFETCH(int, text);

    if (number)
        drawFortune(number);
    const QString shownText = text ? QString::fromUtf8(fortuneText(text)) : QString();
    QCOMPARE(form->label->caption(), shownText);

    QAccessibleTextInterface *iface = accessibleOf(form->label)->textInterface();
    QVERIFY2(iface, "the label has no text interface");
    QCOMPARE(iface->characterCount(), shownText.size());
    QCOMPARE(iface->text(0, iface->characterCount()), shownText);

    // Line by line, as review reads it: the lines of the text shown.
    QStringList lines;
    for (int offset = 0; offset < iface->characterCount();) {
        int start = -1;
        int end = -1;
        const QString line = iface->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, offset);
        lines.append(line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line);
        offset = end;
    }
    QCOMPARE(lines, shownText.isEmpty() ? QStringList() : shownText.split(QLatin1Char('\n')));

    // Each character is found inside the label, on its line, left to right,
    // where the label draws it: every character that is not a blank has ink
    // in its box.  A point inside it reads as that character.
    const QRect label(form->label->mapToGlobal(QPoint(0, 0)), form->label->size());
    const QImage shot = form->label->grab().toImage();
    const QRgb paper = form->label->palette().color(QPalette::Window).rgb();
    auto inked = [&](const QRect &box) {
        const QRect local = box.translated(-label.topLeft()) & shot.rect();
        for (int y = local.top(); y <= local.bottom(); ++y) {
            for (int x = local.left(); x <= local.right(); ++x) {
                if (shot.pixel(x, y) != paper)
                    return true;
            }
        }
        return false;
    };
    int line = 0;
    int lastRight = 0;
    int lastTop = -1;
    for (int offset = 0; offset < iface->characterCount(); ++offset) {
        const QChar c = shownText.at(offset);
        const QRect box = iface->characterRect(offset);
        QVERIFY2(label.contains(box.topLeft()) && box.bottom() <= label.bottom()
                     && box.left() + box.width() <= label.right() + 1,
                 qPrintable(QStringLiteral("character %1 at %2,%3 %4x%5 outside the label")
                                .arg(offset).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        if (box.top() != lastTop) {
            QVERIFY(box.top() > lastTop);
            if (lastTop >= 0)
                ++line;
            lastTop = box.top();
            lastRight = label.left();
        }
        QCOMPARE(line, int(shownText.left(offset).count(QLatin1Char('\n'))));
        QVERIFY(box.left() >= lastRight);
        lastRight = box.left() + box.width();
        if (c != QLatin1Char('\n') && !c.isSpace()) {
            QVERIFY2(inked(box), qPrintable(QStringLiteral("no ink where character %1 (%2) is said to be")
                                                .arg(offset).arg(c)));
            QCOMPARE(iface->offsetAtPoint(box.center()), offset);
        }
    }
}

POROMEA_WINDOW_TEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
