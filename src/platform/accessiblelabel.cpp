#include "accessiblelabel.h"

#include "controls.h"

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
