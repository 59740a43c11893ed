// SPDX-License-Identifier: MIT

#include "textboundaries.h"

#include <QtTest>

class TestTextBoundaries : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
};

Q_DECLARE_METATYPE(TextUnit)

void TestTextBoundaries::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextUnit>("unit");
    QTest::addColumn<QString>("query"); // at, before or after
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("piece"); // null: the offset is outside the text
    QTest::addColumn<int>("start");

    const TextUnit character = TextUnit::Character;
    const TextUnit word = TextUnit::Word;
    const TextUnit sentence = TextUnit::Sentence;
    const TextUnit line = TextUnit::Line;

    // Words: runs of kana and kanji, runs of other letters and digits, marks.
    QTest::newRow("the prolonged sound mark stays in its katakana run")
        << "スーパー。" << word << "at" << 3 << "スーパー" << 0;
    QTest::newRow("half-width katakana with its marks") << "ｽｰﾊﾟｰを" << word << "at" << 0 << "ｽｰﾊﾟｰを" << 0;
    QTest::newRow("the iteration mark stays with its kanji") << "時々、人々" << word << "at" << 1 << "時々" << 0;
    QTest::newRow("a kana iteration mark") << "こゝろ。" << word << "at" << 2 << "こゝろ" << 0;
    QTest::newRow("a wave dash lengthens the kana before it") << "だら～、な" << word << "at" << 2 << "だら～" << 0;
    QTest::newRow("a wave dash with no kana before it is a mark") << "～ね" << word << "at" << 0 << "～" << 0;
    QTest::newRow("kana, then full-width digits, are two words")
        << "ポロメア２００２" << word << "after" << 0 << "２００２" << 4;
    QTest::newRow("letters of any script run together") << "Café au lait" << word << "at" << 3 << "Café" << 0;
    QTest::newRow("a run of mixed blanks is one piece") << "提供　 　ぴる" << word << "at" << 3 << "　 　" << 2;
    QTest::newRow("a mark repeated reads as one") << "ための...\n" << word << "at" << 4 << "..." << 3;
    QTest::newRow("two different marks are two words") << "え！？" << word << "at" << 1 << "！" << 1;
    QTest::newRow("a symbol is a word of its own") << "♀(アメ" << word << "after" << 0 << "(" << 1;
    QTest::newRow("a kanji beyond the first plane in its run") << "𠮟る。" << word << "at" << 2 << "𠮟る" << 0;
    QTest::newRow("the word before a word is the mark between") << "猫と、犬" << word << "before" << 3 << "、" << 2;
    QTest::newRow("nothing after the last word") << "猫と、犬" << word << "after" << 3 << "" << 4;

    // Characters: a code point with its combining marks.
    QTest::newRow("a combining voicing mark stays with its kana")
        << "か\u3099き" << character << "at" << 1 << "か\u3099" << 0;
    QTest::newRow("and in its word") << "か\u3099き、" << word << "at" << 2 << "か\u3099き" << 0;
    QTest::newRow("a character beyond the first plane") << "𠮟る" << character << "after" << 0 << "る" << 2;

    // Sentences.
    QTest::newRow("a sentence ends at its full stop") << "証。頭を" << sentence << "at" << 0 << "証。" << 0;
    QTest::newRow("the next starts right after it") << "証。頭を" << sentence << "at" << 3 << "頭を" << 2;
    QTest::newRow("with the closing bracket") << "「はい。」と" << sentence << "at" << 1 << "「はい。」" << 0;
    QTest::newRow("and the white space after it")
        << "ない。\n\n　（提供）" << sentence << "at" << 2 << "ない。\n\n　" << 0;
    QTest::newRow("a full stop between digits goes on")
        << "3.5 cats. Then" << sentence << "at" << 0 << "3.5 cats. " << 0;
    QTest::newRow("full stops before a line break end one")
        << "ための...\n視線" << sentence << "after" << 0 << "視線" << 7;
    QTest::newRow("a blank line ends one") << "ない\n\n　（提供）" << sentence << "at" << 6 << "（提供）" << 5;
    QTest::newRow("one line break does not") << "怒ら\nない。" << sentence << "at" << 4 << "怒ら\nない。" << 0;
    QTest::newRow("a question mark, then a line break") << "斜め？\nまぁ、" << sentence << "before" << 4 << "斜め？\n"
                                                        << 0;

    // Lines.
    QTest::newRow("a blank line") << "a\n\nb" << line << "at" << 2 << "\n" << 2;
    QTest::newRow("the end after a final line feed starts an empty line") << "ない\n" << line << "at" << 3 << "" << 3;
    QTest::newRow("the line before it") << "ない\n" << line << "before" << 3 << "ない\n" << 0;
    QTest::newRow("and the word at that end") << "ない\n" << word << "at" << 3 << "" << 3;

    // Offsets at the edges.
    QTest::newRow("an empty text: an empty piece at 0") << "" << word << "at" << 0 << "" << 0;
    QTest::newRow("an empty text: nothing after 0") << "" << line << "after" << 0 << "" << 0;
    QTest::newRow("an empty text: 1 is outside") << "" << character << "at" << 1 << QString() << -1;
    QTest::newRow("a negative offset is outside") << "猫" << word << "before" << -1 << QString() << -1;
    QTest::newRow("past the end is outside") << "猫" << sentence << "after" << 2 << QString() << -1;
}

void TestTextBoundaries::pieces()
{
    QFETCH(QString, text);
    QFETCH(TextUnit, unit);
    QFETCH(QString, query);
    QFETCH(int, offset);
    QFETCH(QString, piece);
    QFETCH(int, start);

    const TextRange range = query == QLatin1String("at") ? textUnitAt(text, offset, unit)
        : query == QLatin1String("before")               ? textUnitBefore(text, offset, unit)
                                                         : textUnitAfter(text, offset, unit);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, piece.isNull() ? -1 : start + int(piece.size()));
    if (!piece.isNull())
        QCOMPARE(text.mid(range.start, range.end - range.start), piece);
}

QTEST_APPLESS_MAIN(TestTextBoundaries)

#include "tst_textboundaries.moc"
