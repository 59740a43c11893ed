#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QEvent;
class QLabel;

// A notification that screen readers present the moment it appears, as they
// present a desktop notification: a message in one label.  It has no size,
// paints nothing, takes no focus and lets the mouse through, so the window
// looks and behaves as without it.
class Announcement : public QWidget
{
    Q_OBJECT

public:
    Announcement(QWidget *window, const QString &message);
};

// Tells a screen reader the fortune as it is drawn, with no key pressed
// after the press that draws it.
//
// The draw shows one fortune picture and sets the label to the fortune's
// text; the button keeps the focus.  Screen readers speak none of that by
// themselves: Orca 43 presents neither a label's new name nor an image that
// comes into view, and the name change that Qt 6.4 reports for the focused
// button carries the object instead of the new name, which Orca cannot
// speak.  What Orca does present as it appears is a notification, so when a
// fortune picture first comes into view the announcer, once the handler that
// drew it has returned and the label shows the text, puts up an Announcement
// of the rank, then the text.  The same message becomes the button's
// description, which Orca reads with the button (Where Am I, Say All, the
// button regaining the focus).
class DrawAnnouncer : public QObject
{
    Q_OBJECT

public:
    // text is the label that shows the fortune; button the one that drew it.
    DrawAnnouncer(QWidget *window, QLabel *text, QWidget *button);

    // A fortune picture and the luck rank lettered on it.
    void watchPicture(QWidget *picture, const QString &rank);

    // The notification once the fortune is drawn, else null.
    Announcement *announcement() const { return m_announcement; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void announce();

    QWidget *m_window;
    QPointer<QLabel> m_text;
    QPointer<QWidget> m_button;
    QHash<QObject *, QString> m_ranks;
    QString m_rank; // of the picture that came into view; empty before
    QPointer<Announcement> m_announcement;
};
