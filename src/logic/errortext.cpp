// SPDX-License-Identifier: MIT

#include "errortext.h"

QString errorText(const QString &message)
{
    if (message.isEmpty())
        return message;
    // Every character outside ASCII sorts above ".", the halves of a
    // surrogate pair included, so the last UTF-16 unit decides.
    if (message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}
