// SPDX-License-Identifier: MIT

#pragma once

// What the window tests look for in the program's window.

#include "Unit1.h"
#include "controls.h"

#include <QColor>
#include <QStringList>

// The panel's colour before the draw, and after it.
inline const QColor aqua(0, 255, 255);
inline const QColor yellow(255, 255, 0);

// The names of the picture controls that show in the panel.
inline QStringList visiblePictures(const TForm1 &form)
{
    QStringList names;
    for (QWidget *picture : form.Panel1->findChildren<QWidget *>()) {
        if (picture->isVisibleTo(form.Panel1))
            names << picture->objectName();
    }
    return names;
}
