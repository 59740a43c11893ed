#include "exceptions.h"
#include "outcomes.h"

#include <QtTest>

class TestOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void badLuckSharedByEightAndTwelve();
    void everyOtherPictureAndTextOnce();
    void fortuneNumberOfValue_data();
    void fortuneNumberOfValue();
    void outsideOneToTwelveThrows_data();
    void outsideOneToTwelveThrows();
};

void TestOutcomes::table_data()
{
    QTest::addColumn<int>("fortune");
    QTest::addColumn<int>("picture");
    QTest::addColumn<bool>("ninePoint");
    QTest::addColumn<int>("text");

    QTest::newRow("1: Image1, design font, T1") << 1 << 1 << false << 1;
    QTest::newRow("2: Image2, design font, T2") << 2 << 2 << false << 2;
    QTest::newRow("3: Image3, 9 pt, T3") << 3 << 3 << true << 3;
    QTest::newRow("4: Image4, 9 pt, T4") << 4 << 4 << true << 4;
    QTest::newRow("5: Image5, 9 pt, T5") << 5 << 5 << true << 5;
    QTest::newRow("6: Image6, 9 pt, T6") << 6 << 6 << true << 6;
    QTest::newRow("7: Image7, 9 pt, T7") << 7 << 7 << true << 7;
    QTest::newRow("8: Image8, design font, T11") << 8 << 8 << false << 11;
    QTest::newRow("9: Image9, 9 pt, T8") << 9 << 9 << true << 8;
    QTest::newRow("10: Image10, 9 pt, T9") << 10 << 10 << true << 9;
    QTest::newRow("11: Image11, 9 pt, T10") << 11 << 11 << true << 10;
    QTest::newRow("12: Image8, design font, T11") << 12 << 8 << false << 11;
}

void TestOutcomes::table()
{
    QFETCH(int, fortune);
    QFETCH(int, picture);
    QFETCH(bool, ninePoint);
    QFETCH(int, text);

    const Outcome &outcome = outcomeFor(fortune);
    QCOMPARE(outcome.picture, picture);
    QCOMPARE(outcome.ninePoint, ninePoint);
    QCOMPARE(outcome.text, text);
}

void TestOutcomes::badLuckSharedByEightAndTwelve()
{
    const Outcome &eight = outcomeFor(8);
    const Outcome &twelve = outcomeFor(12);
    QCOMPARE(eight.picture, twelve.picture);
    QCOMPARE(eight.text, twelve.text);
    QCOMPARE(eight.ninePoint, twelve.ninePoint);
}

void TestOutcomes::everyOtherPictureAndTextOnce()
{
    QList<int> pictureUses(12, 0);
    QList<int> textUses(12, 0);
    for (int n = 1; n <= 12; ++n) {
        ++pictureUses[outcomeFor(n).picture];
        ++textUses[outcomeFor(n).text];
    }
    for (int i = 1; i <= 11; ++i) {
        QCOMPARE(pictureUses.at(i), i == 8 ? 2 : 1);
        QCOMPARE(textUses.at(i), i == 11 ? 2 : 1);
    }
}

void TestOutcomes::fortuneNumberOfValue_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("fortune");

    QTest::newRow("0") << 0u << 1;
    QTest::newRow("11") << 11u << 12;
    QTest::newRow("12 wraps to 1") << 12u << 1;
    QTest::newRow("346, seed 0's first value") << 346u << 11;
    QTest::newRow("2^31 - 1, the largest value") << 0x7fffffffu << 8;
    QTest::newRow("2^32 - 1, taken unsigned") << 0xffffffffu << 4;
}

void TestOutcomes::fortuneNumberOfValue()
{
    QFETCH(quint32, value);
    QFETCH(int, fortune);
    QCOMPARE(fortuneNumber(value), fortune);
}

void TestOutcomes::outsideOneToTwelveThrows_data()
{
    QTest::addColumn<int>("fortune");
    QTest::newRow("0") << 0;
    QTest::newRow("13") << 13;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
    QTest::newRow("INT_MAX") << std::numeric_limits<int>::max();
}

void TestOutcomes::outsideOneToTwelveThrows()
{
    QFETCH(int, fortune);
    QVERIFY_THROWS_EXCEPTION(Exception, outcomeFor(fortune));
}

QTEST_APPLESS_MAIN(TestOutcomes)
#include "tst_outcomes.moc"
