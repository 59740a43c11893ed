// SPDX-License-Identifier: MIT

#include "errortext.h"

#include <QtTest>

class TestErrorText : public QObject
{
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
};

void TestErrorText::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // At or below "." (U+002E): unchanged.
    QTest::newRow("ends in a space") << QStringLiteral("Out of memory ") << QStringLiteral("Out of memory ");
    QTest::newRow("ends in !") << QStringLiteral("Stop!") << QStringLiteral("Stop!");
    QTest::newRow("ends in )") << QStringLiteral("Failed (code 5)") << QStringLiteral("Failed (code 5)");
    QTest::newRow("ends in ,") << QStringLiteral("a,") << QStringLiteral("a,");
    QTest::newRow("ends in -") << QStringLiteral("x -") << QStringLiteral("x -");
    QTest::newRow("already ends in .") << QStringLiteral("Done.") << QStringLiteral("Done.");
    QTest::newRow("empty") << QString() << QString();
    // Above ".": a full stop is added.
    QTest::newRow("ends in /, just above") << QStringLiteral("path/") << QStringLiteral("path/.");
    QTest::newRow("ends in a letter") << QStringLiteral("Cannot load picture")
                                      << QStringLiteral("Cannot load picture.");
    QTest::newRow("ends in a digit") << QStringLiteral("Error 5") << QStringLiteral("Error 5.");
    QTest::newRow("ends in ?") << QStringLiteral("Why?") << QStringLiteral("Why?.");
    QTest::newRow("ends in 。") << QStringLiteral("失敗しました。") << QStringLiteral("失敗しました。.");
    QTest::newRow("ends in a half-width katakana") << QStringLiteral("ｴﾗｰ") << QStringLiteral("ｴﾗｰ.");
    QTest::newRow("a single letter") << QStringLiteral("x") << QStringLiteral("x.");
    QTest::newRow("a single space") << QStringLiteral(" ") << QStringLiteral(" ");
}

void TestErrorText::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorText(message), shown);
}

QTEST_APPLESS_MAIN(TestErrorText)
#include "tst_errortext.moc"
