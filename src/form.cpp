#include "form.h"

#include "controls.h"
#include "pictures.h"
#include "placement.h"
#include "scaling.h"
#include "x11window.h"

#include <QApplication>
#include <QCloseEvent>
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
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_pixelsPerInch(screenPixelsPerInch())
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(designFont(windowFontHeight(designTextHeight, m_pixelsPerInch)));
}

TForm::~TForm() = default;

void TForm::setClientSize(int width, int height)
{
    resize(width, height);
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
    setBaseSize(size());
    setSizeIncrement(unreachableStep, unreachableStep);
    // Qt hands the widget's increment to a native window created later only
    // through the window itself; other platforms have no size increments.
    QWindow *window = windowHandle();
    if (window && X11::isAvailable()) {
        window->setBaseSize(size());
        window->setSizeIncrement(QSize(unreachableStep, unreachableStep));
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
    keepSize();
    if (!m_iconName.isEmpty())
        X11::setIconName(this, m_iconName);
    if (devicePixelRatioF() != 1.0)
        X11::setIcons(this, m_icons);
}

void TForm::placeOnDesktop()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    QMargins frame;
    if (X11::isAvailable())
        frame = X11::requestFrameExtents(this).value_or(QMargins());
    else if (const QWindow *window = windowHandle())
        frame = window->frameMargins();
    const QRect desktop = screen->virtualGeometry();
    const QSize outer = size().grownBy(frame);
    const int left = desktop.x() + centredStart(desktop.width(), outer.width());
    const int top = desktop.y() + centredStart(desktop.height(), outer.height());
    setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), size()));
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

bool TForm::reportHandlerError(std::exception_ptr error)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TForm::handlerFailed)))
        return false;
    emit handlerFailed(error);
    return true;
}
