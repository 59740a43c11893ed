#include "announcement.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>

Announcement::Announcement(QWidget *window, const QString &rank, const QString &text)
    : QWidget(window)
{
    setObjectName(QStringLiteral("announcement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    setAccessibleName(rank);
    setAccessibleDescription(text);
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
    const QString text = m_text ? m_text->text() : QString();
    if (m_button)
        m_button->setAccessibleDescription(m_rank + QLatin1Char('\n') + text);
    // Named before it shows: the reader asks for the name when it learns
    // that the notification appeared.
    m_announcement = new Announcement(m_window, m_rank, text);
    m_announcement->show();
}
