// SPDX-License-Identifier: MIT

#include "Unit1.h"
#include "application.h"
#include "desktopintegration.h"
#include "exceptions.h"

#include <exception>

int main(int, char *argv[])
{
    prepareDesktopIntegration();
    TApplication application(argv[0]);
    finishDesktopIntegration();
    try {
        Application->Initialize();
        Application->setTitle(QString::fromUtf8(applicationTitle));
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception &) {
        Application->HandleException();
    }
    return 0;
}
