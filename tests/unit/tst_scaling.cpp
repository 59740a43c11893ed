// SPDX-License-Identifier: MIT

#include "placement.h"
#include "scaling.h"

#include <QtTest>

Q_DECLARE_METATYPE(Box)

class TestScaling : public QObject
{
    Q_OBJECT

private slots:
    void mulDivRoundsHalvesAwayFromZero_data();
    void mulDivRoundsHalvesAwayFromZero();
    void fontHeightsOnScreen_data();
    void fontHeightsOnScreen();
    void noScalingWhenTheTextHeightIsAsDesigned_data();
    void noScalingWhenTheTextHeightIsAsDesigned();
    void layoutOnScreen_data();
    void layoutOnScreen();
    void clientAreaOnScreen_data();
    void clientAreaOnScreen();
    void ownFontScalesThroughPoints_data();
    void ownFontScalesThroughPoints();
    void centredOnDesktop_data();
    void centredOnDesktop();
};

void TestScaling::mulDivRoundsHalvesAwayFromZero_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");

    QTest::newRow("exact") << 300 << 15 << 12 << 375;
    QTest::newRow("quarter rounds down") << 5 << 15 << 12 << 6;          // 6.25
    QTest::newRow("three quarters rounds up") << 199 << 15 << 12 << 249; // 248.75
    QTest::newRow("half rounds up") << 1 << 1 << 2 << 1;
    QTest::newRow("negative half rounds down") << -1 << 1 << 2 << -1;
    QTest::newRow("negative denominator") << 3 << 1 << -2 << -2;
    QTest::newRow("zero denominator") << 7 << 3 << 0 << -1;
    QTest::newRow("product beyond 32 bits") << 2000000000 << 3 << 4 << 1500000000;
}

void TestScaling::mulDivRoundsHalvesAwayFromZero()
{
    QFETCH(int, number);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(mulDiv(number, numerator, denominator), expected);
}

void TestScaling::fontHeightsOnScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("windowFont"); // the 12-pixel design font
    QTest::addColumn<int>("ninePoints"); // the label's font after most draws

    QTest::newRow("96 dpi") << 96 << 12 << 12;
    QTest::newRow("120 dpi") << 120 << 15 << 15;
    QTest::newRow("144 dpi") << 144 << 18 << 18;
    QTest::newRow("72 dpi") << 72 << 9 << 9;
    QTest::newRow("100 dpi rounds 12.5 up") << 100 << 13 << 13;
    QTest::newRow("110 dpi") << 110 << 14 << 14; // 13.75 and 13.75
    QTest::newRow("90 dpi") << 90 << 11 << 11;   // 11.25 and 11.25
}

void TestScaling::fontHeightsOnScreen()
{
    QFETCH(int, dpi);
    QFETCH(int, windowFont);
    QFETCH(int, ninePoints);
    QCOMPARE(windowFontHeight(designTextHeight, dpi), windowFont);
    QCOMPARE(pointsToPixels(9, dpi), ninePoints);
}

void TestScaling::noScalingWhenTheTextHeightIsAsDesigned_data()
{
    QTest::addColumn<int>("measured");
    QTest::addColumn<bool>("identity");

    QTest::newRow("12 pixels as designed") << 12 << true;
    QTest::newRow("15 pixels") << 15 << false;
    QTest::newRow("13 pixels") << 13 << false;
    QTest::newRow("11 pixels") << 11 << false;
    QTest::newRow("nothing measured") << 0 << true;
}

void TestScaling::noScalingWhenTheTextHeightIsAsDesigned()
{
    QFETCH(int, measured);
    QFETCH(bool, identity);
    const ScaleRatio ratio = scaleRatioFor(measured);
    QCOMPARE(ratio.isIdentity(), identity);
    const Box button{104, 304, 95, 25};
    QCOMPARE(scaleBox(button, ratio) == button, identity);
}

void TestScaling::layoutOnScreen_data()
{
    QTest::addColumn<int>("measured");
    QTest::addColumn<Box>("designed");
    QTest::addColumn<Box>("expected");

    // At 96 dpi the window is exactly as designed.
    QTest::newRow("panel, 12 px") << 12 << Box{5, 5, 290, 210} << Box{5, 5, 290, 210};
    QTest::newRow("button, 12 px") << 12 << Box{104, 304, 95, 25} << Box{104, 304, 95, 25};

    // 120 dpi with a 15-pixel "0": ratio 5/4.
    QTest::newRow("picture in panel, 15 px") << 15 << Box{5, 5, 280, 200} << Box{6, 6, 350, 250};
    QTest::newRow("panel, 15 px") << 15 << Box{5, 5, 290, 210} << Box{6, 6, 363, 263};
    QTest::newRow("bevel, 15 px") << 15 << Box{5, 220, 290, 80} << Box{6, 275, 363, 100};
    // Edges 104..199 and 304..329 become 130..249 (248.75) and 380..411 (411.25).
    QTest::newRow("button, 15 px") << 15 << Box{104, 304, 95, 25} << Box{130, 380, 119, 31};
    QTest::newRow("label origin, 15 px") << 15 << Box{16, 229, 4, 13} << Box{20, 286, 5, 17};

    // 13/12: scaling the size on its own would give 314 (314.17); the edges
    // 5 and 295 give 5 (5.42) and 320 (319.58), so the width is 315.
    QTest::newRow("panel, 13 px, edge-wise") << 13 << Box{5, 5, 290, 210} << Box{5, 5, 315, 228};
    QTest::newRow("picture in panel, 13 px") << 13 << Box{5, 5, 280, 200} << Box{5, 5, 304, 217};
    QTest::newRow("button, 13 px") << 13 << Box{104, 304, 95, 25} << Box{113, 329, 103, 27};
    // A smaller font shrinks the layout.
    QTest::newRow("button, 10 px") << 10 << Box{104, 304, 95, 25} << Box{87, 253, 79, 21};
}

void TestScaling::layoutOnScreen()
{
    QFETCH(int, measured);
    QFETCH(Box, designed);
    QFETCH(Box, expected);
    const Box scaled = scaleBox(designed, scaleRatioFor(measured));
    QCOMPARE(scaled.left, expected.left);
    QCOMPARE(scaled.top, expected.top);
    QCOMPARE(scaled.width, expected.width);
    QCOMPARE(scaled.height, expected.height);
}

void TestScaling::clientAreaOnScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // The window font's em box is the measured text height.
    QTest::newRow("96 dpi") << 96 << 300 << 331;
    QTest::newRow("120 dpi") << 120 << 375 << 414; // 413.75
    QTest::newRow("144 dpi") << 144 << 450 << 497; // 496.5
    QTest::newRow("104 dpi") << 104 << 325 << 359; // 13 px: 358.58
}

void TestScaling::clientAreaOnScreen()
{
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    const ScaleRatio ratio = scaleRatioFor(windowFontHeight(designTextHeight, dpi));
    QCOMPARE(scaleLength(300, ratio), width);
    QCOMPARE(scaleLength(331, ratio), height);
}

void TestScaling::ownFontScalesThroughPoints_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("expected");

    QTest::newRow("96 dpi keeps 13 px") << 96 << 12 << 13;
    // 13 px at 120 dpi is 8 pt (7.8); 8 pt * 5/4 = 10 pt; 10 pt is 17 px (16.67).
    QTest::newRow("120 dpi") << 120 << 15 << 17;
    // 13 px at 144 dpi is 7 pt (6.5); 7 pt * 18/12 = 11 pt (10.5); 22 px.
    QTest::newRow("144 dpi") << 144 << 18 << 22;
}

void TestScaling::ownFontScalesThroughPoints()
{
    QFETCH(int, dpi);
    QFETCH(int, measured);
    QFETCH(int, expected);
    QCOMPARE(scaleFontPixels(13, dpi, scaleRatioFor(measured)), expected);
}

void TestScaling::centredOnDesktop_data()
{
    QTest::addColumn<int>("desktop");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("expected");

    QTest::newRow("even difference") << 1280 << 302 << 489;
    QTest::newRow("odd difference rounds down") << 1024 << 357 << 333;
    QTest::newRow("as large as the desktop") << 300 << 300 << 0;
    QTest::newRow("one pixel larger") << 300 << 301 << 0;
    QTest::newRow("much larger is pinned to 0") << 200 << 356 << 0;
}

void TestScaling::centredOnDesktop()
{
    QFETCH(int, desktop);
    QFETCH(int, outer);
    QFETCH(int, expected);
    QCOMPARE(centredStart(desktop, outer), expected);
}

QTEST_APPLESS_MAIN(TestScaling)
#include "tst_scaling.moc"
