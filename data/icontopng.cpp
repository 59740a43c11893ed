// SPDX-License-Identifier: MIT
// Writes the program's icon file as a PNG, for the desktop's 32 x 32 icon.
// Runs at build time, so the installed icon is always the window's own.
//
//     poromea-icontopng ICON.ico OUT.png

#include "exceptions.h"
#include "pictures.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.ico OUT.png\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    try {
        const QImage icon = decodeIcon(in.readAll());
        if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            return 1;
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], e.what());
        return 1;
    }
    return 0;
}
