// SPDX-License-Identifier: MIT
// What a screen reader learns about the window through Qt's accessibility
// interfaces: each control's name, description and role, and after a draw the
// picture, text and caption that show, the notification that announces the
// fortune, and the label's text as a text interface reads it, unit by unit.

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

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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
    void everyTextQueryAnswers_data();
    void everyTextQueryAnswers();
    void labelTextUnits_data();
    void labelTextUnits();

private:
    QWidget *control(const QString &name) const;
    void drawFortune(int number);
    QList<QAccessibleInterface *> notifications() const;

    TForm1 *form = nullptr;
};

Q_DECLARE_METATYPE(QAccessible::Role)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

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

// Ends the test, naming the question, when a question to the accessibility
// layer does not come back: one that spins the main thread would otherwise
// hold the test until CTest's timeout, with nothing to say which it was.
// The bound only catches a hang; each answer takes microseconds.
class HangWatchdog
{
public:
    explicit HangWatchdog(std::chrono::seconds bound)
        : m_bound(bound)
        , m_thread([this] { watch(); })
    {
    }

    ~HangWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // The question about to be asked; the clock starts again.
    void asking(const QString &question)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_question = question.toUtf8();
        m_asked = std::chrono::steady_clock::now();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            if (!m_done && std::chrono::steady_clock::now() - m_asked > m_bound) {
                std::fprintf(stderr, "FAIL!  : no answer within %lld s to %s\n",
                             static_cast<long long>(m_bound.count()), m_question.constData());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    const std::chrono::seconds m_bound;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    QByteArray m_question = "(none yet)";
    std::chrono::steady_clock::time_point m_asked = std::chrono::steady_clock::now();
    std::thread m_thread;
};

const char *boundaryName(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return "character";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "whole text";
    }
    return "?";
}

} // namespace

QWidget *TestAccessibility::control(const QString &name) const
{
    const QHash<QString, QWidget *> controls = {
        // clang-format off
        {QStringLiteral("title"), form->title},   {QStringLiteral("Image1"), form->Image1},   {QStringLiteral("Image2"), form->Image2},
        {QStringLiteral("Image3"), form->Image3}, {QStringLiteral("Image4"), form->Image4},   {QStringLiteral("Image5"), form->Image5},
        {QStringLiteral("Image6"), form->Image6}, {QStringLiteral("Image7"), form->Image7},   {QStringLiteral("Image8"), form->Image8},
        {QStringLiteral("Image9"), form->Image9}, {QStringLiteral("Image10"), form->Image10}, {QStringLiteral("Image11"), form->Image11},
        {QStringLiteral("Panel1"), form->Panel1}, {QStringLiteral("Bevel1"), form->Bevel1},   {QStringLiteral("label"), form->label},
        {QStringLiteral("Button1"), form->Button1}, {QStringLiteral("Form1"), form},
        // clang-format on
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

    // clang-format off
    QTest::newRow("Form1: a window, named by its caption")
        << "Form1" << " ポロメア　２００２" << "" << QAccessible::Window;
    QTest::newRow("Panel1: the pane of pictures") << "Panel1" << "おみくじの絵" << "" << QAccessible::Pane;
    QTest::newRow("Bevel1: the frame of the text") << "Bevel1" << "おみくじの文の枠" << "" << QAccessible::Client;
    QTest::newRow("label: empty before the draw, described")
        << "label" << "" << "おみくじの文" << QAccessible::StaticText;
    QTest::newRow("Button1: its caption") << "Button1" << "おみくじを引く" << "" << QAccessible::Button;
    // clang-format on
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

    // clang-format off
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
    // clang-format on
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
                                     .arg(f.number)
                                     .arg(QString::fromLatin1(f.picture), QString::fromUtf8(f.rank))
                                     .arg(f.text)))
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
                                .arg(offset)
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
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
            QVERIFY2(inked(box),
                     qPrintable(QStringLiteral("no ink where character %1 (%2) is said to be").arg(offset).arg(c)));
            QCOMPARE(iface->offsetAtPoint(box.center()), offset);
        }
    }
}

void TestAccessibility::everyTextQueryAnswers_data()
{
    QTest::addColumn<int>("number"); // 0: before the draw

    QTest::newRow("before the draw: the label empty") << 0;
    // Each text once, by the first fortune that shows it.
    QList<int> texts;
    for (const ExpectedFortune &f : expectedFortunes) {
        if (texts.contains(f.text))
            continue;
        texts.append(f.text);
        QTest::newRow(qPrintable(QStringLiteral("%1: T%2").arg(f.number).arg(f.text))) << f.number;
    }
}

void TestAccessibility::everyTextQueryAnswers()
{
    QFETCH(int, number);

    if (number) {
        drawFortune(number);
        QTRY_COMPARE(notifications().size(), 1);
    }

    // Every object of the window that offers text, the label among them, is
    // asked for every unit at, before and after every offset: those in the
    // text, its end, past it, and Qt's -1 (the end) and -2 (the caret, which
    // a text without one keeps at 0).  Every question is asked before any
    // answer is judged, so that one that never comes back is found first.
    QList<QAccessibleInterface *> all{accessibleOf(form)};
    collect(all.constFirst(), all);
    QList<QAccessibleInterface *> texts;
    for (QAccessibleInterface *iface : std::as_const(all)) {
        if (iface->textInterface())
            texts.append(iface);
    }
    QVERIFY(texts.contains(accessibleOf(form->label)));

    const QAccessible::TextBoundaryType types[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary,
    };
    enum Side { Before, At, After };
    struct Answer
    {
        int start = -3;
        int end = -3;
        QString text;
    };
    struct Question
    {
        QAccessible::TextBoundaryType type;
        int asked;
        Answer answers[3]; // before, at and after the offset
    };

    for (QAccessibleInterface *iface : std::as_const(texts)) {
        QAccessibleTextInterface *textIface = iface->textInterface();
        const QString object = QString::fromLatin1(iface->object()->metaObject()->className());
        const int length = textIface->characterCount();
        const QString text = textIface->text(0, length);
        QCOMPARE(text.size(), length);
        if (iface->object() == form->label)
            QCOMPARE(text, form->label->caption());

        QList<int> offsets{-2, -1};
        for (int offset = 0; offset <= length + 2; ++offset)
            offsets.append(offset);
        QList<Question> questions;
        {
            HangWatchdog watchdog(std::chrono::seconds(20));
            for (QAccessible::TextBoundaryType type : types) {
                for (int asked : std::as_const(offsets)) {
                    Question q{type, asked, {}};
                    for (Side side : {Before, At, After}) {
                        watchdog.asking(QStringLiteral("%1: the %2 %3 offset %4 of \"%5\"")
                                            .arg(object, QLatin1String(boundaryName(type)),
                                                 QLatin1String(side == Before   ? "before"
                                                                   : side == At ? "at"
                                                                                : "after"))
                                            .arg(asked)
                                            .arg(text));
                        Answer &a = q.answers[side];
                        a.text = side == Before ? textIface->textBeforeOffset(asked, type, &a.start, &a.end)
                            : side == At        ? textIface->textAtOffset(asked, type, &a.start, &a.end)
                                                : textIface->textAfterOffset(asked, type, &a.start, &a.end);
                    }
                    questions.append(q);
                }
            }
        }

        for (const Question &q : std::as_const(questions)) {
            const QAccessible::TextBoundaryType type = q.type;
            const Answer &before = q.answers[Before];
            const Answer &at = q.answers[At];
            const Answer &after = q.answers[After];
            const QString got = QStringLiteral("%1: the %2 at offset %3 of %4 characters gave %5..%6 \"%7\", "
                                               "before it %8..%9, after it %10..%11")
                                    .arg(object, QLatin1String(boundaryName(type)))
                                    .arg(q.asked)
                                    .arg(length)
                                    .arg(at.start)
                                    .arg(at.end)
                                    .arg(at.text)
                                    .arg(before.start)
                                    .arg(before.end)
                                    .arg(after.start)
                                    .arg(after.end);
            // Where the question lands: -1 is the end, -2 the caret.
            const int offset = q.asked == -1 ? length : q.asked == -2 ? textIface->cursorPosition() : q.asked;
            const bool inside = offset >= 0 && offset <= length;
            for (const Answer &a : q.answers) {
                const bool nothing = a.start == -1 && a.end == -1 && a.text.isEmpty();
                // Past the text there is nothing, and nothing may come back
                // as -1 for both offsets anywhere.
                QVERIFY2(inside || nothing, qPrintable(got));
                if (nothing)
                    continue;
                // Each answer is the text's own slice.
                QVERIFY2(0 <= a.start && a.start <= a.end && a.end <= length, qPrintable(got));
                QVERIFY2(a.text == text.mid(a.start, a.end - a.start), qPrintable(got));
                // No word runs on past a line feed, and a line feed ends
                // its line.
                if (type == QAccessible::WordBoundary && a.text != QStringLiteral("\n"))
                    QVERIFY2(!a.text.contains(QLatin1Char('\n')), qPrintable(got));
                if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
                    QVERIFY2(!a.text.chopped(a.text.endsWith(QLatin1Char('\n'))).contains(QLatin1Char('\n')),
                             qPrintable(got));
            }
            if (!inside)
                continue;
            // The piece at an offset holds it: a character of the text lies
            // inside one; the end of the text ends one, or has nothing at it.
            const bool nothingAt = at.start == -1;
            if (offset < length)
                QVERIFY2(!nothingAt && at.start <= offset && offset < at.end, qPrintable(got));
            else
                QVERIFY2(nothingAt || at.end == length, qPrintable(got));
            if (type == QAccessible::CharBoundary && offset < length)
                QVERIFY2(at.end - at.start <= 2, qPrintable(got)); // one code point in these texts
            if (type == QAccessible::NoBoundary && offset < length)
                QVERIFY2(at.start == 0 && at.end == length, qPrintable(got));
            // The piece before it ends where it starts, the one after it
            // starts where it ends; only the text's start has nothing before
            // it and only its end nothing after it.
            const int from = nothingAt ? offset : at.start;
            const int to = nothingAt ? offset : at.end;
            if (before.start < before.end)
                QVERIFY2(before.end == from, qPrintable(got));
            else
                QVERIFY2(from == 0 && (before.start == -1 || before.start == from), qPrintable(got));
            if (after.start < after.end)
                QVERIFY2(after.start == to, qPrintable(got));
            else
                QVERIFY2(to == length && (after.start == -1 || after.start == to), qPrintable(got));
        }
    }
}

void TestAccessibility::labelTextUnits_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QAccessible::TextBoundaryType>("type");
    QTest::addColumn<QString>("query"); // at, before or after
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start"); // and the end is start + the text's length

    const QString advice = QStringLiteral("街で猫を見かけたら、足を止めて");
    QTest::newRow("a run of kana and kanji is one word")
        << advice << QAccessible::WordBoundary << "at" << 0 << "街で猫を見かけたら" << 0;
    QTest::newRow("from inside it") << advice << QAccessible::WordBoundary << "at" << 4 << "街で猫を見かけたら" << 0;
    QTest::newRow("a comma is a word of its own") << advice << QAccessible::WordBoundary << "at" << 9 << "、" << 9;
    QTest::newRow("the word after the comma")
        << advice << QAccessible::WordBoundary << "after" << 9 << "足を止めて" << 10;

    const QString credit = QStringLiteral("（提供　Quor2002）");
    QTest::newRow("a bracket is a word of its own") << credit << QAccessible::WordBoundary << "at" << 0 << "（" << 0;
    QTest::newRow("an ideographic space parts words") << credit << QAccessible::WordBoundary << "at" << 3 << "　" << 3;
    QTest::newRow("the word before the space") << credit << QAccessible::WordBoundary << "before" << 3 << "提供" << 1;
    QTest::newRow("letters and digits are one word")
        << credit << QAccessible::WordBoundary << "at" << 6 << "Quor2002" << 4;

    // A line break inside a word, as the texts have it.
    const QString broken = QStringLiteral("　怒ら\nない。");
    QTest::newRow("a word ends at a line break") << broken << QAccessible::WordBoundary << "at" << 1 << "怒ら" << 1;
    QTest::newRow("the line break is a piece of its own") << broken << QAccessible::WordBoundary << "after" << 1 << "\n"
                                                          << 3;
    QTest::newRow("the word after the break") << broken << QAccessible::WordBoundary << "at" << 4 << "ない" << 4;
    QTest::newRow("a line ends with its break") << broken << QAccessible::LineBoundary << "at" << 2 << "　怒ら\n" << 0;
    QTest::newRow("the next line") << broken << QAccessible::LineBoundary << "after" << 0 << "ない。" << 4;
    QTest::newRow("a paragraph is a line") << broken << QAccessible::ParagraphBoundary << "at" << 5 << "ない。" << 4;
    QTest::newRow("the end lies on the last line") << broken << QAccessible::LineBoundary << "at" << 7 << "ない。" << 4;
    QTest::newRow("the end ends the last word") << broken << QAccessible::WordBoundary << "at" << 7 << "。" << 6;
    QTest::newRow("-1 is the end") << broken << QAccessible::WordBoundary << "before" << -1 << "ない" << 4;
    QTest::newRow("no character at the end") << broken << QAccessible::CharBoundary << "at" << 7 << "" << 7;
    QTest::newRow("the character before the end") << broken << QAccessible::CharBoundary << "before" << 7 << "。" << 6;
    QTest::newRow("-2 is the caret, at the start") << broken << QAccessible::WordBoundary << "at" << -2 << "　" << 0;
    QTest::newRow("nothing before the first line") << broken << QAccessible::LineBoundary << "before" << 3 << "" << 0;
    QTest::newRow("nothing past the end") << broken << QAccessible::WordBoundary << "at" << 8 << "" << -1;
    QTest::newRow("a sentence runs over a line break")
        << broken << QAccessible::SentenceBoundary << "at" << 0 << broken << 0;
}

void TestAccessibility::labelTextUnits()
{
    QFETCH(QString, caption);
    QFETCH(QAccessible::TextBoundaryType, type);
    QFETCH(QString, query);
    QFETCH(int, offset);
    QFETCH(QString, text);
    QFETCH(int, start);

    form->label->setCaption(caption);
    QAccessibleTextInterface *iface = accessibleOf(form->label)->textInterface();
    QVERIFY(iface);
    HangWatchdog watchdog(std::chrono::seconds(20));
    watchdog.asking(QStringLiteral("the %1 %2 offset %3 of \"%4\"")
                        .arg(QLatin1String(boundaryName(type)), query)
                        .arg(offset)
                        .arg(caption));
    int gotStart = -3;
    int gotEnd = -3;
    const QString got = query == QLatin1String("at") ? iface->textAtOffset(offset, type, &gotStart, &gotEnd)
        : query == QLatin1String("before")           ? iface->textBeforeOffset(offset, type, &gotStart, &gotEnd)
                                                     : iface->textAfterOffset(offset, type, &gotStart, &gotEnd);
    QCOMPARE(got, text);
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, start < 0 ? -1 : start + int(text.size()));
}

POROMEA_WINDOW_TEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
