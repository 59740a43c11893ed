#include "errortext.h"

QString errorText(const QString &message)
{
    if (message.isEmpty())
        return message;
    // Judge the last whole character: a surrogate pair counts as one.
    char32_t last = message.back().unicode();
    if (message.size() >= 2 && message.back().isLowSurrogate()
        && message.at(message.size() - 2).isHighSurrogate())
        last = QChar::surrogateToUcs4(message.at(message.size() - 2), message.back());
    if (last > U'.')
        return message + QLatin1Char('.');
    return message;
}
