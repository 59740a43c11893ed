// SPDX-License-Identifier: MIT

#include "textboundaries.h"

#include <QChar>
#include <QList>

#include <algorithm>

namespace {

// What a character is to the word and sentence rules.
enum class Kind {
    LineFeed,
    Blank,        // white space other than a line feed
    Japanese,     // kana and kanji
    Alphanumeric, // letters and digits of any other script
    Wave,         // ～ and 〜: Japanese after kana or kanji, else a mark
    Mark,         // punctuation and symbols
};

// One character as a reader counts it: a code point with the combining marks
// after it.
struct Cluster
{
    int start;
    char32_t base;
    Kind kind;
};

bool isCombining(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

Kind kindOf(char32_t c)
{
    if (c == U'\n')
        return Kind::LineFeed;
    if (QChar::isSpace(c))
        return Kind::Blank;
    switch (QChar::script(c)) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Han:
        return Kind::Japanese;
    default:
        break;
    }
    // Marks that both kana share belong to no script of their own: the
    // prolonged sound marks (full and half width), the spacing voicing marks,
    // the vertical repeat marks and the closing mark 〆.
    if (c == 0x30FC || c == 0xFF70 || c == 0xFF9E || c == 0xFF9F || c == 0x309B || c == 0x309C
        || (c >= 0x3031 && c <= 0x3035) || c == 0x3006)
        return Kind::Japanese;
    if (c == 0xFF5E || c == 0x301C)
        return Kind::Wave;
    if (QChar::isLetterOrNumber(c))
        return Kind::Alphanumeric;
    return Kind::Mark;
}

QList<Cluster> clustersOf(const QString &text)
{
    QList<Cluster> clusters;
    const int length = int(text.size());
    for (int i = 0; i < length;) {
        const int start = i;
        char32_t c = text.at(i++).unicode();
        if (QChar::isHighSurrogate(c) && i < length && text.at(i).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
        if (isCombining(c) && !clusters.isEmpty() && clusters.constLast().kind != Kind::LineFeed)
            continue;
        Kind kind = kindOf(c);
        if (kind == Kind::Wave)
            kind = !clusters.isEmpty() && clusters.constLast().kind == Kind::Japanese ? Kind::Japanese : Kind::Mark;
        clusters.append({start, c, kind});
    }
    return clusters;
}

bool isWhite(const Cluster &c)
{
    return c.kind == Kind::Blank || c.kind == Kind::LineFeed;
}

bool joinsWord(const Cluster &before, const Cluster &after)
{
    if (before.kind != after.kind || before.kind == Kind::LineFeed)
        return false;
    return before.kind != Kind::Mark || before.base == after.base;
}

// Marks that end a sentence wherever they stand, and those that end one only
// before white space or the end ("3.5", "e.g.x" go on).
bool endsSentence(char32_t c)
{
    switch (c) {
    // clang-format off
    case U'。': case U'｡': case U'．': case U'！': case U'？':
    case U'‼': case U'⁇': case U'⁈': case U'⁉':
        // clang-format on
        return true;
    default:
        return false;
    }
}

bool mayEndSentence(char32_t c)
{
    return c == U'.' || c == U'!' || c == U'?';
}

bool closesQuote(char32_t c)
{
    switch (c) {
    // clang-format off
    case U'」': case U'』': case U'）': case U')': case U'］': case U']': case U'】':
    case U'〕': case U'〉': case U'》': case U'〙': case U'〗': case U'〛': case U'｣':
    case U'”': case U'’': case U'"': case U'\'': case U'｝': case U'}':
        // clang-format on
        return true;
    default:
        return false;
    }
}

QList<int> sentenceStarts(const QList<Cluster> &clusters)
{
    QList<int> starts{0};
    const qsizetype n = clusters.size();
    for (qsizetype k = 0; k < n;) {
        const Cluster &c = clusters.at(k);
        qsizetype j = k;
        bool ends = false;
        if (endsSentence(c.base) || mayEndSentence(c.base)) {
            bool firm = false;
            while (j < n && (endsSentence(clusters.at(j).base) || mayEndSentence(clusters.at(j).base)))
                firm = endsSentence(clusters.at(j++).base) || firm;
            while (j < n && closesQuote(clusters.at(j).base))
                ++j;
            ends = firm || j == n || isWhite(clusters.at(j));
            if (ends) {
                while (j < n && isWhite(clusters.at(j)))
                    ++j;
            }
        } else if (isWhite(c)) {
            int feeds = 0;
            while (j < n && isWhite(clusters.at(j)))
                feeds += clusters.at(j++).kind == Kind::LineFeed;
            ends = feeds >= 2;
        } else {
            ++j;
        }
        if (ends && j < n)
            starts.append(clusters.at(j).start);
        k = j;
    }
    return starts;
}

// Where each piece of the unit starts, in order, the first at 0.
QList<int> pieceStarts(const QString &text, TextUnit unit)
{
    QList<int> starts{0};
    if (unit == TextUnit::Line) {
        for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('\n'), i + 1))
            starts.append(int(i + 1));
        return starts;
    }
    const QList<Cluster> clusters = clustersOf(text);
    if (unit == TextUnit::Sentence)
        return sentenceStarts(clusters);
    for (qsizetype k = 1; k < clusters.size(); ++k) {
        if (unit == TextUnit::Character || !joinsWord(clusters.at(k - 1), clusters.at(k)))
            starts.append(clusters.at(k).start);
    }
    return starts;
}

class Pieces
{
public:
    // At the end there is no character, and a final line feed opens an
    // empty line.
    Pieces(const QString &text, TextUnit unit)
        : m_length(int(text.size()))
        , m_emptyAtEnd(unit == TextUnit::Character || text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        , m_starts(pieceStarts(text, unit))
    {
    }

    int length() const { return m_length; }

    TextRange at(int offset) const
    {
        if (offset < 0 || offset > m_length)
            return {};
        if (offset == m_length)
            return m_emptyAtEnd ? TextRange{m_length, m_length} : TextRange{m_starts.constLast(), m_length};
        const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset);
        return {*(next - 1), next == m_starts.cend() ? m_length : *next};
    }

private:
    int m_length;
    bool m_emptyAtEnd;
    QList<int> m_starts;
};

} // namespace

TextRange textUnitAt(const QString &text, int offset, TextUnit unit)
{
    return Pieces(text, unit).at(offset);
}

TextRange textUnitBefore(const QString &text, int offset, TextUnit unit)
{
    const Pieces pieces(text, unit);
    const TextRange at = pieces.at(offset);
    if (at.start <= 0)
        return at.start < 0 ? at : TextRange{0, 0};
    return pieces.at(at.start - 1);
}

TextRange textUnitAfter(const QString &text, int offset, TextUnit unit)
{
    const Pieces pieces(text, unit);
    const TextRange at = pieces.at(offset);
    if (at.start < 0 || at.end == pieces.length())
        return at.start < 0 ? at : TextRange{at.end, at.end};
    return pieces.at(at.end);
}
