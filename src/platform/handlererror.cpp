// SPDX-License-Identifier: MIT

#include "handlererror.h"

#include <QCoreApplication>
#include <QWidget>

HandlerErrorEvent::HandlerErrorEvent(std::exception_ptr error)
    : QEvent(eventType())
    , m_error(std::move(error))
{
    setAccepted(false);
}

QEvent::Type HandlerErrorEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool sendHandlerError(QWidget *control, std::exception_ptr error)
{
    if (!control)
        return false;
    HandlerErrorEvent event(std::move(error));
    QCoreApplication::sendEvent(control->window(), &event);
    return event.isAccepted();
}
