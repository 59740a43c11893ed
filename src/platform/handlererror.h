// SPDX-License-Identifier: MIT

#pragma once

#include <QEvent>

#include <exception>

class QWidget;

// How an error that escaped a control's event handler reaches whoever
// reports errors for its window, without the control knowing what its
// window is: the control sends the window a HandlerErrorEvent, and a window
// that reports errors (TForm) accepts it.

class HandlerErrorEvent : public QEvent
{
public:
    explicit HandlerErrorEvent(std::exception_ptr error);

    static QEvent::Type eventType();
    std::exception_ptr error() const { return m_error; }

private:
    std::exception_ptr m_error;
};

// Sends the error to the control's window.  Returns false when the window
// does not take it, and the caller lets the error go on.
bool sendHandlerError(QWidget *control, std::exception_ptr error);
