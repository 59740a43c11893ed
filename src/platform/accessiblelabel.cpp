// SPDX-License-Identifier: MIT

#include "accessiblelabel.h"

#include "controls.h"
#include "textboundaries.h"

namespace {

enum class Side { Before, At, After };

// A piece of text by Qt's conventions: -1 asks at the end of the text and -2
// at the caret; the answer is the piece's text, with -1 for both offsets
// outside the text.
QString textPiece(const QString &text, int caret, Side side, int offset, QAccessible::TextBoundaryType type,
                  int *startOffset, int *endOffset)
{
    const int length = int(text.size());
    if (offset == -1)
        offset = length;
    else if (offset == -2)
        offset = caret;

    TextRange range;
    if (offset < 0 || offset > length) {
        range = TextRange{};
    } else if (type == QAccessible::NoBoundary) {
        // The whole text, with nothing before or after it.
        range = side == Side::Before ? TextRange{0, 0}
            : side == Side::At       ? TextRange{0, length}
                                     : TextRange{length, length};
    } else {
        // The label never wraps, so each of its lines is a paragraph too.
        const TextUnit unit = type == QAccessible::CharBoundary ? TextUnit::Character
            : type == QAccessible::WordBoundary                 ? TextUnit::Word
            : type == QAccessible::SentenceBoundary             ? TextUnit::Sentence
                                                                : TextUnit::Line;
        range = side == Side::Before ? textUnitBefore(text, offset, unit)
            : side == Side::At       ? textUnitAt(text, offset, unit)
                                     : textUnitAfter(text, offset, unit);
    }
    *startOffset = range.start;
    *endOffset = range.end;
    return range.start < 0 ? QString() : text.mid(range.start, range.end - range.start);
}

} // namespace

AccessibleLabel::AccessibleLabel(TLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

TLabel *AccessibleLabel::label() const
{
    return static_cast<TLabel *>(widget());
}

void *AccessibleLabel::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleLabel::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->caption();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleLabel::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
}

void AccessibleLabel::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

int AccessibleLabel::selectionCount() const
{
    return 0;
}

void AccessibleLabel::addSelection(int, int) {}
void AccessibleLabel::removeSelection(int) {}
void AccessibleLabel::setSelection(int, int, int) {}

int AccessibleLabel::cursorPosition() const
{
    return 0;
}

void AccessibleLabel::setCursorPosition(int) {}

QString AccessibleLabel::text(int startOffset, int endOffset) const
{
    const QString caption = label()->caption();
    if (endOffset < 0 || endOffset > caption.size())
        endOffset = int(caption.size());
    startOffset = qBound(0, startOffset, endOffset);
    return caption.mid(startOffset, endOffset - startOffset);
}

QString AccessibleLabel::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                          int *endOffset) const
{
    return textPiece(label()->caption(), cursorPosition(), Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLabel::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                      int *endOffset) const
{
    return textPiece(label()->caption(), cursorPosition(), Side::At, offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLabel::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    return textPiece(label()->caption(), cursorPosition(), Side::After, offset, boundaryType, startOffset, endOffset);
}

int AccessibleLabel::characterCount() const
{
    return int(label()->caption().size());
}

QRect AccessibleLabel::characterRect(int offset) const
{
    const QRect local = label()->characterRect(offset);
    if (local.isNull())
        return QRect();
    return QRect(label()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLabel::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = label()->mapFromGlobal(point);
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (label()->characterRect(offset).contains(local))
            return offset;
    }
    return -1;
}

void AccessibleLabel::scrollToSubstring(int, int) {}

QString AccessibleLabel::attributes(int, int *startOffset, int *endOffset) const
{
    // One run without attributes of its own over the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
