// SPDX-License-Identifier: MIT
// The floor for the start-up benchmark: the least a Qt Widgets program must
// do to show the same first picture as the fortune window.  One window of the
// same size with one 280 x 200 picture in an aqua frame and one push button in
// the same face, and nothing else: no logic, no other pictures, no tooltips.
// On a high-density screen Qt scales it as it does the window, and the picture
// is its 560 x 400 PNG form.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setFixedSize(300, 331);
    window.setWindowTitle(QStringLiteral("floor"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    window.setFont(font);

    QWidget panel(&window);
    panel.setGeometry(5, 5, 290, 210);
    QPalette aqua = panel.palette();
    aqua.setColor(QPalette::Window, QColor(0, 255, 255));
    panel.setPalette(aqua);
    panel.setAutoFillBackground(true);

    // On a screen of two device pixels a pixel, the picture at twice the size.
    QLabel picture(&panel);
    picture.setGeometry(5, 5, 280, 200);
    if (window.devicePixelRatioF() > 1.0) {
        QPixmap dense(QStringLiteral(":/2x/title.png"));
        dense.setDevicePixelRatio(2.0);
        picture.setPixmap(dense);
    } else {
        picture.setPixmap(QPixmap(QStringLiteral(":/title.bmp")));
    }

    QPushButton button(QStringLiteral("おみくじを引く"), &window);
    button.setGeometry(104, 304, 95, 25);
    button.setFocus();

    window.show();
    return app.exec();
}
