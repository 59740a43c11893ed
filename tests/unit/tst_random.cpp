// SPDX-License-Identifier: MIT

#include "crtrandom.h"
#include "outcomes.h"

#include <QtTest>

#include <cstdint>

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    // First, while nothing in this process has seeded the shared generator.
    void unseededDrawsAsSeededWithOne();
    void firstValueOfSeedZero();
    void fortuneNumberOfSeed_data();
    void fortuneNumberOfSeed();
    void sequenceFollowsTheDefinition_data();
    void sequenceFollowsTheDefinition();
    void valuesStayBelowTwoToThe31();
    void sameSeedSameSequence();
    void processWideGeneratorMatchesRandom();
    void calendarClockSeam();
    void calendarSecondsFollowsTheSystemClock();
};

namespace {

std::uint32_t fixedSecond = 0;
std::uint32_t fixedClock()
{
    return fixedSecond;
}

std::uint32_t otherClock()
{
    return 7;
}

} // namespace

void TestRandom::unseededDrawsAsSeededWithOne()
{
    Random reference;
    reference.seed(1);
    QCOMPARE(crtRand(), reference.next());
    QCOMPARE(crtRand(), reference.next());
}

void TestRandom::firstValueOfSeedZero()
{
    Random random;
    random.seed(0);
    QCOMPARE(random.next(), 346u);
}

void TestRandom::fortuneNumberOfSeed_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("fortune");

    QTest::newRow("seed 0") << 0u << 11;
    QTest::newRow("seed 1") << 1u << 2;
    QTest::newRow("seed 1000000000") << 1000000000u << 8;
}

void TestRandom::fortuneNumberOfSeed()
{
    QFETCH(quint32, seed);
    QFETCH(int, fortune);

    Random random;
    random.seed(seed);
    QCOMPARE(fortuneNumber(random.next()), fortune);
}

void TestRandom::sequenceFollowsTheDefinition_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QList<quint32>>("firstThree");
    QTest::addColumn<quint32>("thousandth");

    // Worked out from the generator's definition with arbitrary-precision
    // integers, apart from this program.  The seeds at the edges of 32 bits
    // show a seed taken as signed or a multiply that does not wrap; the
    // thousandth value shows a slip in the 64-bit state.
    QTest::newRow("0") << 0u << QList<quint32>{346u, 13854878u, 1621890440u} << 1255419701u;
    QTest::newRow("1") << 1u << QList<quint32>{1410184549u, 672584604u, 1915668986u} << 1606421811u;
    QTest::newRow("2^31 - 1") << 0x7fffffffu << QList<quint32>{737309800u, 1703029020u, 294408413u} << 829140262u;
    QTest::newRow("2^31, top bit set") << 0x80000000u << QList<quint32>{10356u, 214275098u, 588186959u} << 1180142373u;
    QTest::newRow("2^32 - 2") << 0xfffffffeu << QList<quint32>{1474619255u, 1244719514u, 1114410033u} << 402860824u;
    QTest::newRow("2^32 - 1") << 0xffffffffu << QList<quint32>{737319811u, 1903449241u, 1408188579u} << 753862935u;
    QTest::newRow("a day in 2002") << 1018000000u << QList<quint32>{2102526750u, 1509257077u, 1406298587u}
                                   << 883081896u;
    QTest::newRow("after 2038 as unsigned")
        << 2200000000u << QList<quint32>{674928522u, 1337440234u, 926216954u} << 1160990154u;
}

void TestRandom::sequenceFollowsTheDefinition()
{
    QFETCH(quint32, seed);
    QFETCH(QList<quint32>, firstThree);
    QFETCH(quint32, thousandth);

    Random random;
    random.seed(seed);
    QList<quint32> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.append(random.next());
    QCOMPARE(drawn, firstThree);
    for (int i = 4; i < 1000; ++i)
        random.next();
    QCOMPARE(random.next(), thousandth);
}

void TestRandom::valuesStayBelowTwoToThe31()
{
    // The top bit of the high word is always cleared.
    for (const std::uint32_t seed : {0u, 0x80000000u, 0xffffffffu}) {
        Random random;
        random.seed(seed);
        for (int i = 0; i < 10000; ++i)
            QVERIFY(random.next() <= 0x7fffffffu);
    }
}

void TestRandom::sameSeedSameSequence()
{
    Random a;
    Random b;
    a.seed(1234567u);
    b.seed(1234567u);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(a.next(), b.next());

    // Re-seeding starts the sequence over, whatever came before.
    Random c;
    c.seed(99u);
    c.next();
    c.seed(1234567u);
    a.seed(1234567u);
    QCOMPARE(c.next(), a.next());

    Random d;
    d.seed(1234568u);
    a.seed(1234567u);
    QVERIFY(d.next() != a.next());
}

void TestRandom::processWideGeneratorMatchesRandom()
{
    Random reference;
    reference.seed(1000000000u);
    crtSrand(1000000000u);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(crtRand(), reference.next());

    reference.seed(0u);
    crtSrand(0u);
    QCOMPARE(crtRand(), 346u);
}

void TestRandom::calendarClockSeam()
{
    fixedSecond = 1000000000u;
    QVERIFY(setCalendarClock(&fixedClock) == nullptr);
    QCOMPARE(calendarSeconds(), 1000000000u);
    fixedSecond = 0xffffffffu;
    QCOMPARE(calendarSeconds(), 0xffffffffu);

    // Each call hands back the clock it replaces.
    QVERIFY(setCalendarClock(&otherClock) == &fixedClock);
    QCOMPARE(calendarSeconds(), 7u);
    QVERIFY(setCalendarClock(nullptr) == &otherClock);
    QVERIFY(setCalendarClock(nullptr) == nullptr);
}

void TestRandom::calendarSecondsFollowsTheSystemClock()
{
    setCalendarClock(nullptr);
    const std::uint32_t before = std::uint32_t(QDateTime::currentSecsSinceEpoch());
    const std::uint32_t now = calendarSeconds();
    const std::uint32_t after = std::uint32_t(QDateTime::currentSecsSinceEpoch());
    QVERIFY2(now - before <= after - before,
             qPrintable(QStringLiteral("%1 not within %2..%3").arg(now).arg(before).arg(after)));
}

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
