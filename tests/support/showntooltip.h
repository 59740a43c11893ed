// SPDX-License-Identifier: MIT

#pragma once

// The tooltip a control shows when the pointer rests on it, read the way the
// toolkit brings it up: the tooltip event its hover timer sends, which goes
// on to the parents of a control that has none, and the text of the tooltip
// that comes up.

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

// The text of the tooltip shown over the middle of control, or a null
// string when none comes up.
inline QString shownTooltip(QWidget *control)
{
    // A tooltip that is going away stays up a moment and would be reused.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(a tooltip would not go away)");

    const QPoint at = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}
