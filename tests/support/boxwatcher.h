// SPDX-License-Identifier: MIT

#pragma once

// Watches for the application's message boxes while a test runs: records
// each one that comes up and closes it with OK, as a user would.

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

struct ShownBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

class BoxWatcher : public QObject
{
public:
    BoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::look);
        m_timer.start(10);
    }

    QList<ShownBox> shown;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_closing == box)
            return;
        m_closing = box;
        shown.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        box->done(QMessageBox::Ok);
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_closing;
};
