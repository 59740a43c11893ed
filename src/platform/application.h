// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class QMessageBox;
class TForm;

// The application object: one per process.  It holds the application's
// title, owns the windows it creates, runs the message loop, and is the last
// line of error reporting: an Exception that escapes an event handler is
// shown in a message box and the loop goes on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    // Opens the display.  The toolkit sees only the program's path, never the
    // rest of the command line, or the program's name where the path names no
    // file (an empty argv[0]).  Without a usable display the process prints
    // one line on stderr and ends with code 0.
    explicit TApplication(const char *programPath);
    ~TApplication() override;

    // Application-wide settings that every window relies on: tooltip timing,
    // termination only through the main window, key repeat as presses alone.
    void Initialize();

    // Where the desktop names the application apart from a window's caption,
    // and the caption of every message box the application shows.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // Creates a window owned by the application and stores it in reference;
    // the first window created becomes the main window.  If the window's
    // construction throws, reference stays null and the exception goes on.
    template <class Form>
    void CreateForm(Form *&reference);

    TForm *MainForm() const { return m_mainForm; }

    // Shows the main window and runs the message loop until Terminate().
    void Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Reports the exception being handled: call it inside a catch block.
    // EAbort is ignored silently; any other Exception or std::exception is
    // shown with ShowException().
    void HandleException();
    void ShowException(const QString &message);

    // The box ShowException() shows, built but not shown; the caller owns it.
    QMessageBox *createErrorBox(const QString &message) const;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void adoptForm(TForm *form);
    void showHandlerError(std::exception_ptr error);

    QString m_title;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
    bool m_terminated = false;
};

// The one application object, while it exists.
extern TApplication *Application;

template <class Form>
void TApplication::CreateForm(Form *&reference)
{
    reference = nullptr;
    std::unique_ptr<Form> form(new Form(nullptr));
    reference = form.get();
    adoptForm(form.release());
}
