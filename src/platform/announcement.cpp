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

DrawAnnouncer::DrawAnnouncer(QWidget *window, QLabel *text, QWidget *button)
    : QObject(window)
    , m_window(window)
    , m_text(text)
    , m_button(button)
{
}

void DrawAnnouncer::watchPicture(QWidget *picture, const QString &rank)
{
    m_ranks.insert(picture, rank);
    picture->installEventFilter(this);
}

bool DrawAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    // A picture shown by the program, not one the window brings back with
    // itself (restored from an icon); only the first, the fortune drawn.
    if (event->type() == QEvent::Show && !event->spontaneous() && m_rank.isEmpty()
        && m_ranks.contains(watched)) {
        m_rank = m_ranks.value(watched);
        QMetaObject::invokeMethod(this, &DrawAnnouncer::announce, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void DrawAnnouncer::announce()
{
    const QString message = m_rank + QLatin1Char('\n') + (m_text ? m_text->text() : QString());
    if (m_button)
        m_button->setAccessibleDescription(message);
    // Complete before it shows: the reader reads it when it learns that the
    // notification appeared.
    m_announcement = new Announcement(m_window, message);
    m_announcement->show();
}
