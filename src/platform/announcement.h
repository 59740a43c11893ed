// SPDX-License-Identifier: MIT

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

// Tells a screen reader what a handler has just shown, with no key pressed
// after the one that ran the handler: it announces the first watched widget
// that the program shows.
//
// Screen readers speak little of what a handler changes on its own: Orca 43
// presents neither a label's new name nor an image that comes into view, and
// the name change that Qt 6.4 reports for a focused button carries the
// object instead of the new name, which Orca cannot speak.  What Orca does
// present as it appears is a notification.  So when a watched widget is
// first shown, the announcer waits for the handler that showed it to return,
// so that the label holds its new text, and puts up an Announcement of the
// widget's heading, then, on a line of its own, the label's text.  The same
// message becomes the description of the control that keeps the focus,
// which Orca reads with it (Where Am I, Say All, the focus coming back).
class ShowAnnouncer : public QObject
{
    Q_OBJECT

public:
    // text is the label whose text follows the heading; focus the control
    // that keeps the focus.  The announcer lives as long as the window.
    ShowAnnouncer(QWidget *window, QLabel *text, QWidget *focus);

    // A widget to announce, by its heading, when it is first shown.
    void watch(QWidget *widget, const QString &heading);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void announce();

    QWidget *m_window;
    QPointer<QLabel> m_text;
    QPointer<QWidget> m_focus;
    QHash<QObject *, QString> m_headings;
    bool m_shown = false; // a watched widget has been shown
    QString m_heading;    // its heading
};
