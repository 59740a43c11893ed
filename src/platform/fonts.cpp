// SPDX-License-Identifier: MIT

#include "fonts.h"

#include "scaling.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return designPixelsPerInch;
    const int dpi = qRound(screen->logicalDotsPerInchY());
    return dpi > 0 ? dpi : designPixelsPerInch;
}

namespace {

// A property of the window, not a call on its class: controls sit below the
// window in the layers and must not know it.
constexpr char pixelsPerInchProperty[] = "pixelsPerInch";

} // namespace

void setWindowPixelsPerInch(QWidget *window, int pixelsPerInch)
{
    window->setProperty(pixelsPerInchProperty, pixelsPerInch);
}

int windowPixelsPerInch(const QWidget *control)
{
    const QVariant kept = control ? control->window()->property(pixelsPerInchProperty) : QVariant();
    return kept.isValid() ? kept.toInt() : screenPixelsPerInch();
}

namespace {

// The first installed of the design face, IPA P Gothic, and other
// proportional Japanese faces (a monospaced substitute would push the longest
// lines past the frame).  Naming the one face found, rather than the whole
// list, spares the font database a fallback search for every face that is
// missing, a fifth of the program's start-up.
QString designFamily()
{
    static const QString family = [] {
        const QString preferred[] = {
            QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("IPAPGothic"),
            QStringLiteral("VL PGothic"),
            QStringLiteral("Noto Sans CJK JP"),
        };
        for (const QString &name : preferred) {
            if (QFontDatabase::hasFamily(name))
                return name;
        }
        return preferred[0]; // fontconfig substitutes what it can
    }();
    return family;
}

} // namespace

QFont designFont(int pixelHeight)
{
    QFont font;
    font.setFamily(designFamily());
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

int textHeight(const QFont &font)
{
    // The design face's ascent and descent add up to exactly its em, so the
    // height it reports for "0" is its em size.  A substitute face is taller
    // than its em (IPA P Gothic at 12 pixels has 12.9 pixels of ascent and
    // descent) and measured that way would scale the window at 96 dpi; so the
    // height is taken as the em box of the face in use: the pixel size the
    // font engine renders it at.
    return QFontInfo(font).pixelSize();
}
