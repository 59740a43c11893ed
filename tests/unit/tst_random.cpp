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

// A second, independent reading of the generator, written from its
// definition with the state kept as two 32-bit words and the 64-bit product
// built from partial products, so a slip in the 64-bit code shows.
struct WordModel
{
    std::uint32_t high = 0;
    std::uint32_t low = 0;

    void seed(std::uint32_t s)
    {
        high = 0;
        low = s;
        low = low * 22695477u + 1u;
    }

    std::uint32_t next()
    {
        const std::uint32_t multHigh = 346;
        const std::uint32_t multLow = 20021;
        const std::uint64_t lowProduct = std::uint64_t(low) * multLow + 1u;
        const std::uint32_t newHigh = std::uint32_t(lowProduct >> 32) + low * multHigh + high * multLow;
        low = std::uint32_t(lowProduct);
        high = newHigh;
        return high & 0x7fffffffu;
    }
};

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

    QTest::newRow("0") << 0u;
    QTest::newRow("1") << 1u;
    QTest::newRow("2^31 - 1") << 0x7fffffffu;
    QTest::newRow("2^31, top bit set") << 0x80000000u;
    QTest::newRow("2^32 - 2") << 0xfffffffeu;
    QTest::newRow("2^32 - 1") << 0xffffffffu;
    QTest::newRow("a day in 2002") << 1018000000u;
    QTest::newRow("after 2038 as unsigned") << 2200000000u;
}

void TestRandom::sequenceFollowsTheDefinition()
{
    QFETCH(quint32, seed);

    Random random;
    random.seed(seed);
    WordModel model;
    model.seed(seed);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(random.next(), model.next());
}

void TestRandom::valuesStayBelowTwoToThe31()
{
    // Seed 0xffffffff sets the low word to 0xffffffff * 22695477 + 1, the
    // wrap of an unsigned multiply; a signed seed path would differ here.
    Random random;
    random.seed(0xffffffffu);
    const std::uint32_t low = 0xffffffffu * 22695477u + 1u;
    const std::uint64_t state = std::uint64_t(low) * UINT64_C(1486058704437) + 1u;
    QCOMPARE(random.next(), std::uint32_t(state >> 32) & 0x7fffffffu);
    for (int i = 0; i < 10000; ++i)
        QVERIFY(random.next() <= 0x7fffffffu);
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
    QVERIFY2(now - before <= after - before, qPrintable(QStringLiteral("%1 not within %2..%3")
                                                            .arg(now).arg(before).arg(after)));
}

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
