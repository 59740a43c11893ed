#include "controls.h"

#include "application.h"
#include "scaling.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <exception>

int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return designPixelsPerInch;
    const int dpi = qRound(screen->logicalDotsPerInchY());
    return dpi > 0 ? dpi : designPixelsPerInch;
}

QFont designFont(int pixelHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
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

// --- TBevel -------------------------------------------------------------------

TBevel::TBevel(QWidget *parent)
    : QWidget(parent)
{
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // A one-pixel cosmetic pen: drawRect(x, y, w, h) covers columns x..x+w.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(1, 1, w - 2, h - 2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, w - 2, h - 2);
}

// --- TPanel -------------------------------------------------------------------

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Button))
{
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), m_color);
    // Raised edge: light along the left and top, dark along the right and
    // bottom, the dark lines taking both far corners.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, 0, h - 1);
    painter.drawLine(0, 0, w - 2, 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, h - 1);
}

// --- TImage -------------------------------------------------------------------

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QImage &image)
{
    m_picture = QPixmap::fromImage(image);
    m_picture.setDevicePixelRatio(1.0);
    update();
}

void TImage::setHint(const QString &text)
{
    setToolTip(text);
    setToolTipDuration(2500);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

// --- TLabel -------------------------------------------------------------------

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    autoSize();
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    autoSize();
}

void TLabel::setFontSize(int points)
{
    setFontHeight(pointsToPixels(points, screenPixelsPerInch()));
}

void TLabel::setFontHeight(int pixels)
{
    QFont own = font();
    own.setPixelSize(pixels > 0 ? pixels : 1);
    setFont(own);
    autoSize();
}

QSize TLabel::textExtent() const
{
    const QFontMetrics metrics(font());
    if (text().isEmpty())
        return QSize(metrics.horizontalAdvance(QLatin1Char(' ')), metrics.height());
    return metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text())
        .size();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        autoSize();
}

void TLabel::autoSize()
{
    resize(textExtent());
}

// --- TButton ------------------------------------------------------------------

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    // Outside a dialog Qt's push button ignores Enter unless it is a default
    // button; as one it clicks on the key press and again on each repeat.
    setDefault(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &TButton::Click);
}

void TButton::Click()
{
    // Report a handler's error here rather than let it unwind through the
    // toolkit's event code.
    try {
        emit OnClick(this);
    } catch (const std::exception &) {
        if (!Application)
            throw;
        Application->HandleException();
    }
}
