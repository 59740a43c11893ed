// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "boxwatcher.h"
#include "controls.h"
#include "exceptions.h"
#include "windowtest.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <stdexcept>

// This test's built-in pictures are the program's, except that Image7.bmp
// is not a bitmap at all.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorBox();
    // First, while the application has no main window yet.
    void unreadablePictureStopsStartUp();
    void errorsDuringTheLoop_data();
    void errorsDuringTheLoop();
};

namespace {

const QString boxTitle = QStringLiteral("ポロメア２００２");

// An object whose event handler throws what it is told to.
class Thrower : public QObject
{
public:
    std::function<void()> toThrow;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User) {
            toThrow();
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

void TestApplication::initTestCase()
{
    Application->setTitle(boxTitle);
}

void TestApplication::errorBox()
{
    // The message gains its full stop (the rule has its own test) and markup
    // in it shows as the characters it is made of.
    const std::unique_ptr<QMessageBox> box(Application->createErrorBox(QStringLiteral("<b>bold</b>")));
    QCOMPARE(box->windowTitle(), boxTitle);
    QCOMPARE(box->text(), QStringLiteral("<b>bold</b>."));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->buttons().size(), 1);
}

void TestApplication::errorsDuringTheLoop_data()
{
    QTest::addColumn<bool>("fromClick"); // from a button's click handler, else from an event handler
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown"); // the box's text, or null for no box
                                        // clang-format off

    QTest::newRow("Exception from a click handler") << true << "Exception" << "Out of paint";
    QTest::newRow("EAbort from a click handler") << true << "EAbort" << QString();
    QTest::newRow("Exception from an event handler") << false << "Exception" << "Out of paint";
    QTest::newRow("EAbort from an event handler") << false << "EAbort" << QString();
                                        // clang-format on
    QTest::newRow("std::exception from an event handler") << false << "std"
                                                          << "Out of paint";
}

void TestApplication::errorsDuringTheLoop()
{
    QFETCH(bool, fromClick);
    QFETCH(QString, kind);
    QFETCH(QString, shown);

    const std::function<void()> fail = [kind] {
        if (kind == QLatin1String("EAbort"))
            throw EAbort(QStringLiteral("Out of paint"));
        if (kind == QLatin1String("std"))
            throw std::runtime_error("Out of paint");
        throw Exception(QStringLiteral("Out of paint"));
    };

    // The button sits in a window the application made, as the program's do;
    // the error must reach the application through it, not unwind through
    // the toolkit.
    static TForm *window = nullptr;
    if (!window)
        Application->CreateForm(window);
    TButton button(window);
    connect(&button, &TButton::activated, &button, [fail](QObject *) { fail(); });
    Thrower thrower;
    thrower.toThrow = fail;

    BoxWatcher watcher;
    QEventLoop loop;
    bool loopWentOn = false;
    bool escaped = false;
    QTimer::singleShot(0, &loop, [&] {
        if (fromClick) {
            try {
                button.click();
            } catch (...) {
                escaped = true;
            }
        } else {
            QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        }
        // Queued behind the failing event: runs only if the loop goes on.
        QTimer::singleShot(50, &loop, [&] {
            loopWentOn = true;
            loop.quit();
        });
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();

    QVERIFY(!escaped);
    QVERIFY(loopWentOn);
    if (shown.isNull()) {
        QCOMPARE(watcher.shown.size(), 0);
        return;
    }
    QCOMPARE(watcher.shown.size(), 1);
    const ShownBox &box = watcher.shown.first();
    QCOMPARE(box.title, boxTitle);
    QCOMPARE(box.text, shown + QLatin1Char('.'));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestApplication::unreadablePictureStopsStartUp()
{
    BoxWatcher watcher;
    bool thrown = false;
    try {
        Application->CreateForm(Form1);
    } catch (const std::exception &) {
        thrown = true;
        // Start-up reports what stopped it.
        Application->HandleException();
    }
    QVERIFY(thrown);
    QCOMPARE(Form1, nullptr);
    QCOMPARE(Application->MainForm(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->inherits("TForm1"), "a half-built window was left behind");

    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(watcher.shown.first().title, boxTitle);
    QVERIFY2(watcher.shown.first().text.contains(QLatin1String("Image7.bmp")), qPrintable(watcher.shown.first().text));
}

POROMEA_WINDOW_TEST_MAIN(TestApplication)
#include "tst_application.moc"
