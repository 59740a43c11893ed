// SPDX-License-Identifier: MIT

#include "controls.h"

#include "fonts.h"
#include "handlererror.h"
#include "pictures.h"
#include "scaling.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <exception>

// --- Lines ---------------------------------------------------------------------

namespace {

// The frames are drawn as filled window pixels, not with a pen: a one-pixel
// pen straddles its line, and where a window pixel is two or more device
// pixels it covers half a window pixel on each side, so that lines came out
// one device pixel wide on some sides, two on others, with a one-pixel
// fringe of the panel's colour beyond its edge.  Filled, each line is one
// window pixel wide, as in the window at its designed size blown up.

// The window pixels from (x, y) to (x2, y2), both included.
void fillPixels(QPainter &painter, int x, int y, int x2, int y2, const QColor &colour)
{
    painter.fillRect(QRect(QPoint(x, y), QPoint(x2, y2)), colour);
}

// The outline of the window pixels from (left, top) to (right, bottom).
void outline(QPainter &painter, int left, int top, int right, int bottom, const QColor &colour)
{
    fillPixels(painter, left, top, right, top, colour);
    fillPixels(painter, left, bottom, right, bottom, colour);
    fillPixels(painter, left, top, left, bottom, colour);
    fillPixels(painter, right, top, right, bottom, colour);
}

} // namespace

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
    outline(painter, 1, 1, w - 1, h - 1, palette().color(QPalette::Light));
    outline(painter, 0, 0, w - 2, h - 2, palette().color(QPalette::Dark));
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
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    fillPixels(painter, 0, 0, 0, h - 1, light);
    fillPixels(painter, 0, 0, w - 2, 0, light);
    fillPixels(painter, w - 1, 0, w - 1, h - 1, dark);
    fillPixels(painter, 0, h - 1, w - 1, h - 1, dark);
}

// --- TImage -------------------------------------------------------------------

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

const QImage &TImage::decoded(Variant &variant)
{
    if (!variant.decoded && !variant.path.isEmpty()) {
        variant.image = ::loadPicture(variant.path);
        variant.image.setDevicePixelRatio(1.0);
        variant.decoded = true;
    }
    return variant.image;
}

const QImage &TImage::picture() const
{
    return decoded(m_designed);
}

const QImage &TImage::doubleSizePicture() const
{
    return decoded(m_doubleSize);
}

void TImage::setPicture(const QString &resourcePath, Decoding decoding)
{
    m_designed = Variant{resourcePath, {}, false};
    m_pixmap = QPixmap();
    if (decoding == Decoding::Now)
        decodeShownPicture();
}

void TImage::setDoubleSizePicture(const QString &resourcePath)
{
    m_doubleSize = Variant{resourcePath, {}, false};
    m_pixmap = QPixmap();
}

bool TImage::drawsDoubleSize() const
{
    return isHighDensity(devicePixelRatioF()) && !m_doubleSize.path.isEmpty();
}

void TImage::decodeShownPicture() const
{
    decoded(drawsDoubleSize() ? m_doubleSize : m_designed);
}

void TImage::setVisible(bool visible)
{
    // Decoded before the toolkit shows the control, so that a failure
    // reaches whoever asked for the show.
    if (visible)
        decodeShownPicture();
    QWidget::setVisible(visible);
}

void TImage::setHint(const QString &text)
{
    setToolTip(text);
    setToolTipDuration(2500);
}

void TImage::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (drawsDoubleSize()) {
        // The control's place in device pixels; the variant is scaled once,
        // when the control first paints on this screen.
        const QSize place(qRound(width() * ratio), qRound(height() * ratio));
        if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != ratio || m_pixmap.size() != place) {
            const QImage &variant = doubleSizePicture();
            if (variant.isNull())
                return;
            m_pixmap = QPixmap::fromImage(variant.size() == place
                                              ? variant
                                              : variant.scaled(place, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_pixmap.setDevicePixelRatio(ratio);
        }
    } else if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != 1.0) {
        const QImage &variant = picture();
        if (variant.isNull())
            return;
        m_pixmap = QPixmap::fromImage(variant);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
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
    setFontHeight(pointsToPixels(points, windowPixelsPerInch(this)));
}

void TLabel::setFontHeight(int pixels)
{
    QFont own = font();
    own.setPixelSize(pixels > 0 ? pixels : 1);
    setFont(own);
    autoSize();
}

void TLabel::setFrame(QWidget *frame, LastLine lastLine)
{
    m_frame = frame;
    m_lastLine = lastLine;
    autoSize();
}

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextSingleLine;

bool isBlank(QChar c)
{
    return c == QChar(0x3000) || c == QLatin1Char(' ');
}

// A line's width, with its trailing blanks, which a bounding rectangle leaves
// out; only a line with a tab needs the expanding measure.
int widthOf(const QFontMetrics &metrics, const QString &line)
{
    return line.contains(QLatin1Char('\t'))
        ? metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), textFlags, line).width()
        : metrics.horizontalAdvance(line);
}

} // namespace

QList<TLabel::Line> TLabel::layOut() const
{
    const QFontMetrics metrics(font());
    QList<Line> lines;
    for (const QString &text : text().split(QLatin1Char('\n')))
        lines.append({0, text});
    if (!m_frame || lines.isEmpty())
        return lines;

    // Where each line must end, in the label's coordinates: inside the two
    // outlines of the frame, or for a last line that balances the margins,
    // as far in from the frame's right side as the label is from its left.
    const int frameRight = m_frame->x() + m_frame->width() - x();
    const int insideFrame = frameRight - 2;
    const int lastLineEnd = m_lastLine == LastLine::BalancesMargins ? frameRight - (x() - m_frame->x()) : insideFrame;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        const int room = i == lines.size() - 1 ? lastLineEnd : insideFrame;
        qsizetype run = 0;
        while (run < line.text.size() && isBlank(line.text.at(run)))
            ++run;
        if (run == 0 || widthOf(metrics, line.text) <= room)
            continue;
        line.text = line.text.mid(run);
        line.x = qMax(0, room - widthOf(metrics, line.text));
    }
    return lines;
}

QSize TLabel::textExtent() const
{
    // Lines are set one em apart, as in the design face, whose ascent and
    // descent make up exactly its em; a substitute's taller line spacing
    // would push the fifth line onto the frame below the label.
    const QFontMetrics metrics(font());
    const int lineHeight = textHeight(font());
    if (text().isEmpty())
        return QSize(metrics.horizontalAdvance(QLatin1Char(' ')), lineHeight);
    const QList<Line> lines = layOut();
    int width = 0;
    for (const Line &line : lines)
        width = qMax(width, line.x + widthOf(metrics, line.text));
    return QSize(width, int(lines.size()) * lineHeight);
}

QRect TLabel::characterRect(int position) const
{
    const QString caption = text();
    if (position < 0 || position >= caption.size())
        return QRect();
    const QFontMetrics metrics(font());
    const int lineHeight = textHeight(font());
    const QList<Line> lines = layOut();
    const int lineIndex = int(caption.left(position).count(QLatin1Char('\n')));
    const int lineStart = position == 0 ? 0 : int(caption.lastIndexOf(QLatin1Char('\n'), position - 1)) + 1;
    qsizetype lineEnd = caption.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0)
        lineEnd = caption.size();
    const Line &line = lines.at(lineIndex);
    // The line as laid out may have given up blanks from its start.
    const int dropped = int(lineEnd - lineStart - line.text.size());
    const int column = position - lineStart;
    const int y = lineIndex * lineHeight;
    if (column < dropped)
        return QRect(0, y, 0, lineHeight);
    const QString drawn = line.text.left(column - dropped);
    const int left = line.x + widthOf(metrics, drawn);
    if (caption.at(position) == QLatin1Char('\n'))
        return QRect(left, y, 0, lineHeight);
    const int right = line.x + widthOf(metrics, line.text.left(column - dropped + 1));
    return QRect(left, y, right - left, lineHeight);
}

void TLabel::paintEvent(QPaintEvent *)
{
    // The background is already filled with the window's colour.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const int lineHeight = textHeight(font());
    int y = 0;
    for (const Line &line : layOut()) {
        painter.drawText(QRect(line.x, y, QWIDGETSIZE_MAX, lineHeight), textFlags, line.text);
        y += lineHeight;
    }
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
    connect(this, &QAbstractButton::clicked, this, &TButton::reportActivation);
}

void TButton::reportActivation()
{
    // Report a handler's error here, through the window, rather than let it
    // unwind through the toolkit's event code.
    try {
        emit activated(this);
    } catch (const std::exception &) {
        if (!sendHandlerError(this, std::current_exception()))
            throw;
    }
}
