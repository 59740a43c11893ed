// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <exception>

class QCloseEvent;
class QScreen;
class QShowEvent;

// A top-level window of fixed size.  The user cannot resize it by dragging
// its border, yet it can be maximised where the window manager allows (the
// controls stay where they are).  It carries a title bar with system menu,
// minimise and maximise boxes, the desktop's button-face colour and the
// design font scaled to the screen.  At its first showing it is centred,
// frame included, on the monitor that holds the pointer (the primary one
// when that cannot be told): before it is mapped where the window manager
// tells the frame's size in advance, else by the manager as it maps it.
//
// A derived window builds its controls at their designed positions, calls
// scaleToScreen(), connects its handlers and calls emitCreated().
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *owner = nullptr);
    ~TForm() override;

    // The client area, in pixels; the window keeps this size.
    void setClientSize(int width, int height);
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    // The window icon, from built-in icon files, one for each size it is
    // offered at; throws Exception.
    void loadIcon(const QStringList &resourcePaths);
    // The name the desktop shows for the window apart from its caption.
    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }

    // The screen resolution the window was created for, which its controls
    // size text in points by (windowPixelsPerInch()).
    int pixelsPerInch() const { return m_pixelsPerInch; }

    void setVisible(bool visible) override;

    // Passes on an error that escaped an event handler of the window or its
    // controls (who send it as a HandlerErrorEvent) as handlerFailed().
    // Returns false when nothing listens, and the caller lets the error go on.
    bool passOnHandlerError(std::exception_ptr error);

signals:
    // The derived window has built its controls (emitCreated()).
    void created(QObject *sender);
    // The window was closed, by its close box or by close().
    void closed();
    void handlerFailed(std::exception_ptr error);

protected:
    // When the window font's text height differs from the designed 12
    // pixels, scales the client area, every control's position and size, and
    // the controls' own fonts by measured / 12.  Pictures keep their size.
    void scaleToScreen();
    void emitCreated() { emit created(this); }

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void keepSize();
    void followMaximisedState();
    const QScreen *screenForPlacement() const;
    void prepareNativeWindow();
    void placeOnDesktop();

    int m_pixelsPerInch;
    QString m_iconName;
    QList<QImage> m_icons;
    bool m_shown = false;
    // The client size the window keeps, and whether it is held there by the
    // resize steps (see keepSize()).
    QSize m_keptSize;
    bool m_resizeSteps = true;
    // Set where the manager fits a maximised window to its resize steps.
    bool m_stepsStopMaximise = false;
    // A maximise asked for again, without steps, is on its way.
    bool m_maximiseAgain = false;
    // The frame could not be measured before the window was mapped.
    bool m_centreWhenMapped = false;
    bool m_pinLeft = false;
    bool m_pinTop = false;
};
