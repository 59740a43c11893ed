// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <exception>
#include <string>

// The program's error family.  Anything the window or its pictures cannot do
// is thrown as an Exception; the application object catches it at the top of
// start-up or of an event and shows its message in a message box.
class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toStdString())
    {
    }

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The silent kind: abandons an operation without telling the user.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};
