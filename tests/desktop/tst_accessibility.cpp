// What a screen reader learns about the window through Qt's accessibility
// interfaces: each control's name, description and role, and after a draw the
// picture, text and caption that show.

#include "Unit1.h"
#include "application.h"
#include "controls.h"
#include "crtrandom.h"
#include "drawclock.h"
#include "showntooltip.h"
#include "outcomes.h"
#include "texts.h"

#include <QAccessible>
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
    void onlyTheEmptyLabelIsUnnamed();

private:
    QWidget *control(const QString &name) const;
    void drawFortune(int number);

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
        {"title", form->title},   {"Image1", form->Image1},   {"Image2", form->Image2},
        {"Image3", form->Image3}, {"Image4", form->Image4},   {"Image5", form->Image5},
        {"Image6", form->Image6}, {"Image7", form->Image7},   {"Image8", form->Image8},
        {"Image9", form->Image9}, {"Image10", form->Image10}, {"Image11", form->Image11},
        {"Panel1", form->Panel1}, {"Bevel1", form->Bevel1},   {"label", form->label},
        {"Button1", form->Button1}, {"Form1", form},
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
    QTest::addColumn<QString>("name");        // null: the text of the control's tooltip
    QTest::addColumn<QString>("description"); // null: the same

    QTest::newRow("title: the program, described by its tooltip") << "title" << "ポロメア２００２" << QString();
    QTest::newRow("Image1: its cat, 爆吉") << "Image1" << QString() << "爆吉";
    QTest::newRow("Image2: its two cats, ラブ大吉") << "Image2" << QString() << "ラブ大吉";
    QTest::newRow("Image3: its cat, 爆吉") << "Image3" << QString() << "爆吉";
    QTest::newRow("Image4: its cat, 中吉") << "Image4" << QString() << "中吉";
    QTest::newRow("Image5: its cat, 吉") << "Image5" << QString() << "吉";
    QTest::newRow("Image6: its cat, 大吉") << "Image6" << QString() << "大吉";
    QTest::newRow("Image7: its cat, 寿吉") << "Image7" << QString() << "寿吉";
    QTest::newRow("Image8: no tooltip, named for its rank 凶") << "Image8" << "凶" << "凶";
    QTest::newRow("Image9: its cat, 吉") << "Image9" << QString() << "吉";
    QTest::newRow("Image10: its cat, 大吉") << "Image10" << QString() << "大吉";
    QTest::newRow("Image11: its cat, 超吉") << "Image11" << QString() << "超吉";
}

void TestAccessibility::pictures()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    // A screen reader reads what a sighted user finds in the tooltip.
    QWidget *picture = this->control(control);
    const QString tooltip = shownTooltip(picture);
    if (name.isNull() || description.isNull())
        QVERIFY2(!tooltip.isEmpty(), "no tooltip comes up over the picture");
    QAccessibleInterface *iface = accessibleOf(picture);
    QCOMPARE(iface->text(QAccessible::Name), name.isNull() ? tooltip : name);
    QCOMPARE(iface->text(QAccessible::Description), description.isNull() ? tooltip : description);
    QCOMPARE(iface->role(), QAccessible::Graphic);
}

void TestAccessibility::drawReadsAsPictureRankAndText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("picture"); // read by the text of its tooltip, or by its rank without one
    QTest::addColumn<QString>("rank");
    QTest::addColumn<int>("text");

    QTest::newRow("1: Image1, 爆吉, T1") << 1 << "Image1" << "爆吉" << 1;
    QTest::newRow("2: Image2, ラブ大吉, T2") << 2 << "Image2" << "ラブ大吉" << 2;
    QTest::newRow("3: Image3, 爆吉, T3") << 3 << "Image3" << "爆吉" << 3;
    QTest::newRow("4: Image4, 中吉, T4") << 4 << "Image4" << "中吉" << 4;
    QTest::newRow("5: Image5, 吉, T5") << 5 << "Image5" << "吉" << 5;
    QTest::newRow("6: Image6, 大吉, T6") << 6 << "Image6" << "大吉" << 6;
    QTest::newRow("7: Image7, 寿吉, T7") << 7 << "Image7" << "寿吉" << 7;
    QTest::newRow("8: bad luck 凶, T11") << 8 << "Image8" << "凶" << 11;
    QTest::newRow("9: Image9, 吉, T8") << 9 << "Image9" << "吉" << 8;
    QTest::newRow("10: Image10, 大吉, T9") << 10 << "Image10" << "大吉" << 9;
    QTest::newRow("11: Image11, 超吉, T10") << 11 << "Image11" << "超吉" << 10;
    QTest::newRow("12: bad luck 凶 again, T11") << 12 << "Image8" << "凶" << 11;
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
    QCOMPARE(shown[0]->text(QAccessible::Name), tooltip.isEmpty() ? rank : tooltip);
    QCOMPARE(shown[0]->text(QAccessible::Description), rank);

    // The label reads as the fortune's text, every line and blank of it.
    QAccessibleInterface *label = accessibleOf(form->label);
    QCOMPARE(label->text(QAccessible::Name), QString::fromUtf8(fortuneText(text)));
    QCOMPARE(accessibleOf(form->Button1)->text(QAccessible::Name), QStringLiteral("閉じる"));
}

void TestAccessibility::onlyTheEmptyLabelIsUnnamed()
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
}

int main(int argc, char *argv[])
{
    TApplication application(argv[0]);
    application.Initialize();
    TestAccessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
