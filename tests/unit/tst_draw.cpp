// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "formtest.h"
#include "controls.h"
#include "crtrandom.h"
#include "designedlayout.h"
#include "drawclock.h"
#include "fortunetable.h"
#include "texts.h"
#include "windowtest.h"

#include <QApplication>
#include <QKeyEvent>

class TestDraw : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstPressDraws_data();
    void firstPressDraws();
    void secondPressClosesWithoutDrawing();
    void sameSecondSameFortune();
    void enterPressesOnKeyPressAndEachRepeat_data();
    void enterPressesOnKeyPressAndEachRepeat();
    void spacePressesOnRelease();
    void escapeDoesNothing();
    void closingTheMainWindowEndsTheApplication();

private:
    CalendarClock previousClock = nullptr;
};

namespace {

void press(QWidget *widget, int key, bool autoRepeat)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(widget, &event);
}

void release(QWidget *widget, int key)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

void showActive(TForm1 &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

} // namespace

void TestDraw::init()
{
    previousClock = setCalendarClock(fixedClock);
}

void TestDraw::cleanup()
{
    setCalendarClock(previousClock);
}

void TestDraw::firstPressDraws_data()
{
    QTest::addColumn<int>("fortune");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels"); // 13: the design font; 12: 9 points at 96 dpi

    const char *const texts[] = {T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11};
    for (const ExpectedFortune &f : expectedFortunes)
        QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(f.number).arg(QString::fromUtf8(f.rank))))
            << f.number << QString::fromLatin1(f.picture) << QString::fromUtf8(texts[f.text - 1])
            << (f.ninePoint ? 12 : 13);
}

void TestDraw::firstPressDraws()
{
    QFETCH(int, fortune);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);

    fixedSecond = secondFor(fortune);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QSize clientBefore = form.size();

    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(visiblePictures(form), QStringList{picture});
    QCOMPARE(form.label->caption(), text);
    QCOMPARE(form.label->font().pixelSize(), fontPixels);
    QCOMPARE(QFontInfo(form.label->font()).family(), QFontInfo(form.font()).family());
    // The label sizes itself to the five lines and stays where it was.
    QCOMPARE(form.label->pos(), designedTextOrigin);
    QCOMPARE(form.label->size(), form.label->textExtent());
    QCOMPARE(form.label->height(), 5 * fontPixels);
    // Every line, the credit with its long run of blanks included, stays
    // inside the bevel's frame.
    const QRect frame = form.Bevel1->geometry().adjusted(2, 2, -2, -2);
    QVERIFY2(frame.contains(form.label->geometry()),
             qPrintable(QStringLiteral("label %1,%2 %3x%4")
                            .arg(form.label->x())
                            .arg(form.label->y())
                            .arg(form.label->width())
                            .arg(form.label->height())));
    QCOMPARE(form.Panel1->color(), yellow);
    QCOMPARE(form.Button1->caption(), QStringLiteral("閉じる"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.size(), clientBefore);
}

void TestDraw::secondPressClosesWithoutDrawing()
{
    fixedSecond = secondFor(6);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    const QString text = form.label->caption();
    const int fontPixels = form.label->font().pixelSize();

    // Another second would draw another fortune, if anything drew again.
    fixedSecond = secondFor(1);
    form.Button1->click();

    QVERIFY(!form.isVisible());
    QCOMPARE(visiblePictures(form), QStringList{QStringLiteral("Image6")});
    QCOMPARE(form.label->caption(), text);
    QCOMPARE(form.label->font().pixelSize(), fontPixels);
    QCOMPARE(form.Button1->caption(), QStringLiteral("閉じる"));
    QCOMPARE(form.Panel1->color(), yellow);
}

void TestDraw::sameSecondSameFortune()
{
    // Draws seeded in the same second agree, whatever was drawn before.
    fixedSecond = 1000000000u; // fortune number 8
    crtRand();
    TForm1 first;
    first.Button1->click();
    crtRand();
    crtRand();
    TForm1 second;
    second.Button1->click();
    QCOMPARE(visiblePictures(first), QStringList{QStringLiteral("Image8")});
    QCOMPARE(visiblePictures(second), visiblePictures(first));
    QCOMPARE(second.label->caption(), first.label->caption());
}

void TestDraw::enterPressesOnKeyPressAndEachRepeat_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void TestDraw::enterPressesOnKeyPressAndEachRepeat()
{
    QFETCH(int, key);
    fixedSecond = secondFor(3);
    TForm1 form;
    showActive(form);
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, form.Button1);

    press(focus, key, false);
    QCOMPARE(form.Button1->caption(), QStringLiteral("閉じる"));
    QCOMPARE(visiblePictures(form), QStringList{QStringLiteral("Image3")});
    QVERIFY(form.isVisible());

    // Held down: the first repeat presses again and closes the window.
    press(focus, key, true);
    QVERIFY(!form.isVisible());
    release(focus, key);
}

void TestDraw::spacePressesOnRelease()
{
    fixedSecond = secondFor(5);
    TForm1 form;
    showActive(form);
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, form.Button1);

    press(focus, Qt::Key_Space, false);
    press(focus, Qt::Key_Space, true);
    QCOMPARE(form.Button1->caption(), QStringLiteral("おみくじを引く"));
    QVERIFY(form.title->isVisible());

    release(focus, Qt::Key_Space);
    QCOMPARE(form.Button1->caption(), QStringLiteral("閉じる"));
    QCOMPARE(visiblePictures(form), QStringList{QStringLiteral("Image5")});
    QVERIFY(form.isVisible());
}

void TestDraw::escapeDoesNothing()
{
    fixedSecond = secondFor(2);
    TForm1 form;
    showActive(form);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Button1->caption(), QStringLiteral("おみくじを引く"));
    QCOMPARE(visiblePictures(form), QStringList{QStringLiteral("title")});

    form.Button1->click();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QCOMPARE(visiblePictures(form), QStringList{QStringLiteral("Image2")});
}

void TestDraw::closingTheMainWindowEndsTheApplication()
{
    // The application's first window is its main window; closing it, here by
    // the second press, asks the application to end.
    fixedSecond = secondFor(9);
    Application->CreateForm(Form1);
    QVERIFY(Form1);
    QCOMPARE(Application->MainForm(), Form1);
    QCOMPARE(Form1->iconName(), Application->title());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    Form1->Button1->click();
    QVERIFY(!Application->Terminated());
    QCOMPARE(visiblePictures(*Form1), QStringList{QStringLiteral("Image9")});

    Form1->Button1->click();
    QVERIFY(!Form1->isVisible());
    QVERIFY(Application->Terminated());
}

POROMEA_WINDOW_TEST_MAIN(TestDraw)
#include "tst_draw.moc"
