// SPDX-License-Identifier: MIT

#include "announcement.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>

Announcement::Announcement(QWidget *window, const QString &message)
    : QWidget(window)
{
    setObjectName(QStringLiteral("announcement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    // Orca speaks a notification's name, then the text of the labels inside
    // it; it shows only those labels in braille and keeps only them in its
    // list of notifications.  So the message is one label, and the
    // notification itself has no name, which Orca would speak twice.
    auto *label = new QLabel(message, this);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(0, 0, 0, 0);
}

ShowAnnouncer::ShowAnnouncer(QWidget *window, QLabel *text, QWidget *focus)
    : QObject(window)
    , m_window(window)
    , m_text(text)
    , m_focus(focus)
{
}

void ShowAnnouncer::watch(QWidget *widget, const QString &heading)
{
    m_headings.insert(widget, heading);
    widget->installEventFilter(this);
}

bool ShowAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    // A widget shown by the program, not one the window brings back with
    // itself (restored from an icon); only the first.
    if (event->type() == QEvent::Show && !event->spontaneous() && !m_shown && m_headings.contains(watched)) {
        m_shown = true;
        m_heading = m_headings.value(watched);
        QMetaObject::invokeMethod(this, &ShowAnnouncer::announce, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ShowAnnouncer::announce()
{
    const QString message = m_heading + QLatin1Char('\n') + (m_text ? m_text->text() : QString());
    if (m_focus)
        m_focus->setAccessibleDescription(message);
    // Complete before it shows: the reader reads it when it learns that the
    // notification appeared.
    auto *announcement = new Announcement(m_window, message);
    announcement->show();
}
