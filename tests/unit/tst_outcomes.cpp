// SPDX-License-Identifier: MIT

#include "exceptions.h"
#include "outcomes.h"

#include <QtTest>

// What each fortune number shows is tested through the window, by the draw
// (tst_draw); here, how a generator value becomes a fortune number, and that
// a number outside the table is refused.
class TestOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void fortuneNumberOfValue_data();
    void fortuneNumberOfValue();
    void outsideOneToTwelveThrows_data();
    void outsideOneToTwelveThrows();
};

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
