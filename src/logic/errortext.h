// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The text a message box shows for an error's message: a full stop is added
// when the message is not empty and its last character sorts above "."
// (so "x" and "。" gain one, while " ", "!", ")" and "," do not).
QString errorText(const QString &message);
