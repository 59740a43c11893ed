// SPDX-License-Identifier: MIT

#include "application.h"

#include "errortext.h"
#include "exceptions.h"
#include "form.h"
#include "x11window.h"

#include <QMessageBox>
#include <QProxyStyle>

#include <cstring>
#include <exception>
#include <unistd.h>

// The build passes the program's name.
#ifndef POROMEA_PROGRAM_NAME
#error "POROMEA_PROGRAM_NAME must name the program"
#endif

TApplication *Application = nullptr;

namespace {

// Tooltips come up after the pointer has rested half a second; each control
// sets how long its tooltip stays.
class TooltipTimingStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// --- Start-up without a display --------------------------------------------
//
// Qt reports a display it cannot open with a few warnings and then qFatal(),
// which aborts and may leave a core file.  A message handler installed
// before the application object holds the warnings while the display is
// being opened; on the fatal message it prints one line and ends the process
// with code 0.  Once the display is open, held messages are passed on and the
// handler only stands guard against a fatal message or a lost display.

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool openingDisplay = false;
std::vector<HeldMessage> heldMessages;
const char *programName = POROMEA_PROGRAM_NAME;

void writeLineAndLeave(const QString &line)
{
    const QByteArray bytes =
        QString(QString::fromLocal8Bit(programName) + QStringLiteral(": ") + line + QLatin1Char('\n')).toLocal8Bit();
    const ssize_t written = ::write(STDERR_FILENO, bytes.constData(), size_t(bytes.size()));
    (void)written;
    ::_exit(0);
}

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        if (openingDisplay) {
            QString reason;
            for (const HeldMessage &held : heldMessages) {
                if (held.category.startsWith("qt.qpa") && !held.text.trimmed().isEmpty()) {
                    reason = firstLine(held.text);
                    break;
                }
            }
            if (reason.isEmpty())
                reason = firstLine(message);
            if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                reason += QStringLiteral(" (DISPLAY is not set)");
            writeLineAndLeave(QStringLiteral("cannot show a window: ") + reason);
        }
        writeLineAndLeave(firstLine(message));
    }
    // Qt's X11 backend ends the process with code 1 after this warning.
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        writeLineAndLeave(QStringLiteral("the display went away: ") + firstLine(message));
    if (openingDisplay) {
        heldMessages.push_back({type, QByteArray(context.category), message});
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

void passOnHeldMessages()
{
    openingDisplay = false;
    for (const HeldMessage &held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        if (previousHandler)
            previousHandler(held.type, context, held.text);
    }
    heldMessages.clear();
}

// QApplication keeps references to argc and argv for its whole life.
int toolkitArgc = 1;
char *toolkitArgv[] = {nullptr, nullptr};

int &prepareToolkit(const char *programPath)
{
    // A launcher may start the program with no argv[0] (Linux then passes an
    // empty one).  Qt names the window's X class instance after the last part
    // of argv[0] and, where that is empty, sets no WM_CLASS at all, so docks
    // and window rules would not know the window: the program's name stands in.
    if (programPath) {
        const char *slash = std::strrchr(programPath, '/');
        if (*(slash ? slash + 1 : programPath) == '\0')
            programPath = nullptr;
    }
    static QByteArray path;
    path = programPath ? QByteArray(programPath) : QByteArray(POROMEA_PROGRAM_NAME);
    toolkitArgv[0] = path.data();
    const char *slash = std::strrchr(toolkitArgv[0], '/');
    programName = slash ? slash + 1 : toolkitArgv[0];

    // Where the window's own scaling ends and the toolkit's begins.  Qt
    // derives a screen's scale from its logical resolution (Xft.dpi on X11,
    // over 96) or from the output's scale on Wayland.  Rounded to whole
    // device pixels per pixel, halves up, a scale below 150 % becomes 1 and
    // Qt hands the rest to the logical resolution: 120 dpi stays a 120 dpi
    // screen painted pixel for pixel, where the designed rule grows the
    // layout by 15/12 and leaves the pictures at their designed size, as it
    // was made for "large fonts".  From 150 % every pixel is painted as 2 or
    // 3 device pixels, so text and frames stay sharp and each picture is
    // drawn from its form at twice the size; what the rounding leaves over
    // (144 dpi: 1.5 / 2) still reaches the layout through the designed rule.
    // Fractional factors are avoided on purpose: widgets painted at 1.5
    // device pixels per pixel get uneven lines and seams.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);

    openingDisplay = true;
    previousHandler = qInstallMessageHandler(handleMessage);
    return toolkitArgc;
}

} // namespace

TApplication::TApplication(const char *programPath)
    : QApplication(prepareToolkit(programPath), toolkitArgv)
{
    passOnHeldMessages();
    Application = this;
}

TApplication::~TApplication()
{
    // The windows go before the toolkit they live in.
    m_mainForm = nullptr;
    m_forms.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    setStyle(new TooltipTimingStyle);
    // The loop ends when the main window closes, not when the last window
    // does: an error box closed while the main window is hidden must not end it.
    setQuitOnLastWindowClosed(false);
    // Space must click once, when it comes up, however long it is held.
    X11::useDetectableAutoRepeat();
}

void TApplication::setTitle(const QString &title)
{
    m_title = title;
    if (m_mainForm)
        m_mainForm->setIconName(m_title);
}

void TApplication::adoptForm(TForm *form)
{
    m_forms.emplace_back(form);
    connect(form, &TForm::handlerFailed, this, &TApplication::showHandlerError);
    if (!m_mainForm) {
        m_mainForm = form;
        m_mainForm->setIconName(m_title);
        connect(form, &TForm::closed, this, &TApplication::Terminate);
    }
}

void TApplication::showHandlerError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &) {
        HandleException();
    }
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->show();
    if (!m_terminated)
        exec();
}

void TApplication::Terminate()
{
    m_terminated = true;
    quit();
}

void TApplication::HandleException()
{
    try {
        throw;
    } catch (const EAbort &) {
        // The silent kind: abandons an operation without telling the user.
    } catch (const Exception &e) {
        ShowException(e.message());
    } catch (const std::exception &e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
}

QMessageBox *TApplication::createErrorBox(const QString &message) const
{
    QWidget *owner = m_mainForm && m_mainForm->isVisible() ? m_mainForm : nullptr;
    auto *box = new QMessageBox(QMessageBox::Critical, m_title, errorText(message), QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void TApplication::ShowException(const QString &message)
{
    std::unique_ptr<QMessageBox> box(createErrorBox(message));
    box->exec();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        HandleException();
        return false;
    }
}
