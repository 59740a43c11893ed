// SPDX-License-Identifier: MIT

#include "form.h"

#include "accessibility.h"
#include "fonts.h"
#include "handlererror.h"
#include "pictures.h"
#include "placement.h"
#include "scaling.h"
#include "x11window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMetaMethod>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace {

// Dragging a border changes a window's size only in whole steps of its size
// increment above its base size.  A step larger than any screen keeps the
// size at the base, while the window manager can still maximise the window.
constexpr int unreachableStep = 32767;

void scaleChildren(QWidget *parent, ScaleRatio ratio, int pixelsPerInch)
{
    const QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const QRect designed = child->geometry();
        const Box box = scaleBox({designed.x(), designed.y(), designed.width(), designed.height()}, ratio);
        child->setGeometry(box.left, box.top, box.width, box.height);
        // Controls that inherit the window's font already have it at the
        // screen's size; a control's own font is scaled through its points.
        if (child->testAttribute(Qt::WA_SetFont)) {
            QFont own = child->font();
            if (own.pixelSize() > 0) {
                own.setPixelSize(scaleFontPixels(own.pixelSize(), pixelsPerInch, ratio));
                child->setFont(own);
            }
        }
        scaleChildren(child, ratio, pixelsPerInch);
    }
}

} // namespace

TForm::TForm(QWidget *owner)
    : QWidget(owner,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                  | Qt::WindowCloseButtonHint)
    , m_pixelsPerInch(screenPixelsPerInch())
{
    // Before any control exists, so that each reads in its role.
    installControlAccessibles();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    setWindowPixelsPerInch(this, m_pixelsPerInch);
    setFont(designFont(windowFontHeight(designTextHeight, m_pixelsPerInch)));
}

// Declared in the class with override, though it does nothing of its own:
// TApplication owns its windows as std::unique_ptr<TForm> and destroys a
// derived window through it, which is right only while the destructor is
// virtual, and override has the compiler check that it is.  Defined here, so
// that the window's members are destroyed in this one file and not inline
// wherever a window is.
TForm::~TForm() = default;

void TForm::setClientSize(int width, int height)
{
    resize(width, height);
    m_keptSize = QSize(width, height);
    keepSize();
}

void TForm::loadIcon(const QStringList &resourcePaths)
{
    QIcon icon;
    m_icons.clear();
    for (const QString &path : resourcePaths) {
        m_icons.append(loadPicture(path));
        icon.addPixmap(QPixmap::fromImage(m_icons.last()));
    }
    setWindowIcon(icon);
}

void TForm::setIconName(const QString &name)
{
    m_iconName = name;
    if (testAttribute(Qt::WA_WState_Created))
        X11::setIconName(this, m_iconName);
}

void TForm::scaleToScreen()
{
    const ScaleRatio ratio = scaleRatioFor(textHeight(font()));
    if (ratio.isIdentity())
        return;
    setClientSize(scaleLength(width(), ratio), scaleLength(height(), ratio));
    scaleChildren(this, ratio, m_pixelsPerInch);
}

void TForm::keepSize()
{
    // Without steps (only while maximised, see followMaximisedState()) the
    // base size is offered alone, as no constraint.
    const QSize step = m_resizeSteps ? QSize(unreachableStep, unreachableStep) : QSize(1, 1);
    if (!m_keptSize.isValid())
        m_keptSize = size();
    setBaseSize(m_keptSize);
    setSizeIncrement(step);
    // Qt hands the widget's increment to a native window created later only
    // through the window itself; other platforms have no size increments.
    QWindow *window = windowHandle();
    if (window && X11::isAvailable()) {
        window->setBaseSize(m_keptSize);
        window->setSizeIncrement(step);
    }
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_stepsStopMaximise)
        followMaximisedState();
}

// KWin and IceWM fit a maximised window to its resize steps, so with the
// steps that stop drag resizing they maximise it to its normal size while
// its title bar claims maximised.  There the steps are dropped while the
// window is maximised and the maximise is asked for once more, which fills
// the work area; restoring puts the steps back.  Other managers keep the
// steps throughout.
void TForm::followMaximisedState()
{
    const bool maximised = windowState() & Qt::WindowMaximized;
    if (m_maximiseAgain) {
        // The manager's answers to the two requests below: wait for the second.
        if (maximised)
            m_maximiseAgain = false;
        return;
    }
    if (maximised && m_resizeSteps) {
        m_resizeSteps = false;
        keepSize();
        m_maximiseAgain = true;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (!maximised && !m_resizeSteps) {
        m_resizeSteps = true;
        keepSize();
        // IceWM may give the window back its maximised size as the normal
        // one, when it noted that size while the maximise was asked for again.
        X11::requestClientSize(this, m_keptSize);
    }
}

void TForm::showEvent(QShowEvent *event)
{
    // The native window exists but is not mapped yet: the last moment to
    // settle its properties and its place without a visible jump.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        prepareNativeWindow();
        placeOnDesktop();
    }
    QWidget::showEvent(event);
}

void TForm::prepareNativeWindow()
{
    m_stepsStopMaximise = X11::maximiseKeepsResizeSteps();
    keepSize();
    if (!m_iconName.isEmpty())
        X11::setIconName(this, m_iconName);
    if (isHighDensity(devicePixelRatioF()))
        X11::setIcons(this, m_icons);
}

const QScreen *TForm::screenForPlacement() const
{
    // The window goes where the user is looking: the monitor under the
    // pointer.  With one monitor that is the whole desktop.
    if (const QScreen *pointed = QGuiApplication::screenAt(QCursor::pos()))
        return pointed;
    return QGuiApplication::primaryScreen();
}

void TForm::placeOnDesktop()
{
    const QScreen *screen = screenForPlacement();
    if (!screen)
        return;
    std::optional<QMargins> frame;
    if (X11::isAvailable())
        frame = X11::requestFrameExtents(this);
    else if (const QWindow *window = windowHandle())
        frame = window->frameMargins();
    const QMargins margins = frame.value_or(QMargins());
    const QRect monitor = screen->geometry();
    const QSize outer = size().grownBy(margins);
    const int left = monitor.x() + centredStart(monitor.width(), outer.width());
    const int top = monitor.y() + centredStart(monitor.height(), outer.height());
    setGeometry(QRect(QPoint(left + margins.left(), top + margins.top()), size()));
    // A manager that did not tell its frame's size gets the client area
    // centred for now, and centres its frame on the same point as it maps
    // the window (setVisible()).  Where even the client area does not fit
    // the monitor, the frame is pinned to the monitor's start instead; a
    // frame that alone makes the window too large is centred, and may stand
    // out by half its thickness.
    m_centreWhenMapped = X11::isAvailable() && !frame;
    m_pinLeft = outer.width() >= monitor.width();
    m_pinTop = outer.height() >= monitor.height();
}

void TForm::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible && m_centreWhenMapped) {
        m_centreWhenMapped = false;
        X11::centreFrameOver(this, geometry(), m_pinLeft, m_pinTop);
    }
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

bool TForm::event(QEvent *event)
{
    if (event->type() == HandlerErrorEvent::eventType()) {
        event->setAccepted(passOnHandlerError(static_cast<HandlerErrorEvent *>(event)->error()));
        return true;
    }
    return QWidget::event(event);
}

bool TForm::passOnHandlerError(std::exception_ptr error)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TForm::handlerFailed)))
        return false;
    emit handlerFailed(error);
    return true;
}
