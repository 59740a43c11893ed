// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QImage;

// The controls a window is built from, on Qt widgets.  Positions and sizes
// are in pixels of the parent's client area, as the window lays them out.

// A lowered frame drawn around an area: an outline in the 3-D highlight
// colour one pixel in from the top-left corner, then over it an outline in the
// shadow colour one pixel short of the bottom-right corner.  No fill.
class TBevel : public QWidget
{
    Q_OBJECT

public:
    explicit TBevel(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A coloured area with a raised one-pixel edge that holds other controls.
// It takes no keyboard focus.
class TPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// A picture drawn at its natural size from the control's top-left corner,
// neither stretched nor centred; where the picture does not reach, nothing is
// painted.  On a screen that paints each pixel as two or more device pixels,
// the picture is drawn instead from its variant at twice the size, filling the
// control: pixel for pixel where the control is exactly that large, smoothly
// scaled otherwise.  Only the variant the screen needs is ever decoded.  The
// control owns its pictures.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent);

    // The picture as decoded, in its stored form.
    const QImage &picture() const;
    // The variant at twice the size, decoded; null if the control has none.
    const QImage &doubleSizePicture() const;
    // Decodes the variant this screen shows, if it is not yet: the one at
    // twice the size where drawn from it, else the picture.  Throws
    // Exception.  Decoding it ahead lets a caller fail before it changes
    // anything else.
    void decodeShownPicture() const;

    // When a picture is decoded: at once, or just before the control is
    // first shown (or asked for it).
    enum class Decoding { Now, WhenShown };
    // The built-in picture at a resource path.  The variant the screen needs
    // is decoded as `decoding` says; one that cannot be read throws
    // Exception, from here or from the show.  Name the variant at twice the
    // size first.
    void setPicture(const QString &resourcePath, Decoding decoding = Decoding::Now);
    void setDoubleSizePicture(const QString &resourcePath);

    void setVisible(bool visible) override;

    // The control's own tooltip: shown after the pointer rests on it, hidden
    // 2.5 seconds later.
    void setHint(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Variant
    {
        QString path;
        QImage image;
        bool decoded = false;
    };
    static const QImage &decoded(Variant &variant);
    bool drawsDoubleSize() const;

    mutable Variant m_designed;
    mutable Variant m_doubleSize;
    // The picture in the screen's variant, made when the control first paints:
    // of the twelve stacked pictures only two are ever shown.
    QPixmap m_pixmap;
};

// One or more lines of plain text, top-left aligned, never wrapped: a line
// feed starts a new line, tabs are expanded and every blank keeps its width
// in the face, so an ideographic space indents by a full em.  Set in a frame
// (setFrame()), a line that opens with blanks and would run past where it
// must end gives way: its leading blanks narrow just enough for it to end
// there, still set off to the right.  Every line must end inside the
// frame's outline; the last may be held further in (LastLine).
// The label fills its rectangle with the window's colour and sizes itself to
// its text whenever the text or the font changes.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    // The label's own font at a size in whole points at the resolution its
    // window was created for.
    void setFontSize(int points);
    // The label's own font at a pixel height.
    void setFontHeight(int pixels);

    // Where the last line must end in the frame: inside its outline, as
    // every other line does, or as far in from its right side as the label
    // stands in from its left, balancing the two margins.
    enum class LastLine { InsideFrame, BalancesMargins };

    // The frame the text is set in, a sibling around the label.
    void setFrame(QWidget *frame, LastLine lastLine = LastLine::InsideFrame);

    // The size the text takes; an empty caption measures as one blank.
    QSize textExtent() const;
    // Where the caption's character at position is drawn, in the label's
    // coordinates (a line feed as an empty box at the end of its line); a
    // blank given up from an indent is an empty box where the line starts.
    QRect characterRect(int position) const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A line of the caption as drawn: its text from x on.
    struct Line
    {
        int x;
        QString text;
    };
    QList<Line> layOut() const;
    void autoSize();

    QPointer<QWidget> m_frame;
    LastLine m_lastLine = LastLine::InsideFrame;
};

// A push button.  activated() is emitted for a click, for Enter (on the key press
// and on each repeat while it is held) and for Space (on its release).  An
// exception that escapes a click handler goes to the button's window
// (sendHandlerError()), whose owner reports it, and goes no further.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

signals:
    void activated(QObject *sender);

private:
    void reportActivation();
};
