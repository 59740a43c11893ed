// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "formtest.h"
#include "boxwatcher.h"
#include "controls.h"
#include "crtrandom.h"
#include "drawclock.h"
#include "windowtest.h"

#include <QApplication>
#include <QFileInfo>

// This test's built-in pictures are the program's, except that one form of
// Image4, DAMAGED_PICTURE, is cut short: its header reads, its picture data
// does not.  CTest runs it twice: with the JPEG damaged on a 96 dpi screen,
// and with the form at twice the size damaged on a 192 dpi screen, which
// shows that form and never the JPEG.  The window decodes either only when a
// draw shows it.
class TestDamagedPicture : public QObject
{
    Q_OBJECT

private slots:
    void drawThatCannotShowItsPictureChangesNothing();
};

void TestDamagedPicture::drawThatCannotShowItsPictureChangesNothing()
{
    const QString applicationTitle = QStringLiteral("ポロメア２００２");
    Application->setTitle(applicationTitle);
    BoxWatcher watcher;
    const CalendarClock previousClock = setCalendarClock(fixedClock);

    // Start-up does not decode the damaged form, so it goes ahead.
    Application->CreateForm(Form1);
    QVERIFY(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(watcher.shown.size(), 0);
    const QImage panelBefore = Form1->Panel1->grab().toImage();
    const QImage textBefore = Form1->grab(Form1->Bevel1->geometry()).toImage();

    // The draw that would show it fails whole: the error box names the
    // picture, and the window is as it was before the press.
    fixedSecond = secondFor(4);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(watcher.shown.first().title, applicationTitle);
    QCOMPARE(watcher.shown.first().icon, QMessageBox::Critical);
    QVERIFY2(watcher.shown.first().text.contains(QFileInfo(QStringLiteral(DAMAGED_PICTURE)).fileName()),
             qPrintable(watcher.shown.first().text));
    QVERIFY(Form1->isVisible());
    QVERIFY(!Application->Terminated());
    QCOMPARE(visiblePictures(*Form1), QStringList{QStringLiteral("title")});
    QCOMPARE(Form1->Button1->caption(), QStringLiteral("おみくじを引く"));
    QCOMPARE(Form1->Panel1->color(), aqua);
    QCOMPARE(Form1->label->caption(), QString());
    QCOMPARE(Form1->label->font().pixelSize(), 13);
    QCOMPARE(Form1->Panel1->grab().toImage(), panelBefore);
    QCOMPARE(Form1->grab(Form1->Bevel1->geometry()).toImage(), textBefore);

    // The program goes on: a press in another second draws, the next closes.
    fixedSecond = secondFor(6);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(visiblePictures(*Form1), QStringList{QStringLiteral("Image6")});
    QCOMPARE(Form1->Button1->caption(), QStringLiteral("閉じる"));
    QCOMPARE(Form1->Panel1->color(), yellow);
    QVERIFY(!Form1->label->caption().isEmpty());
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Application->Terminated());

    setCalendarClock(previousClock);
}

POROMEA_WINDOW_TEST_MAIN(TestDamagedPicture)
#include "tst_damagedpicture.moc"
