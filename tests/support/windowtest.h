// SPDX-License-Identifier: MIT

#pragma once

// The in-process window tests run under the program's own application
// object, so its error display, tooltip timing and termination are the ones
// under test.

#include "application.h"

#include <QtTest>

#define POROMEA_WINDOW_TEST_MAIN(TestObject)                                                                           \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        TApplication application(argv[0]);                                                                             \
        application.Initialize();                                                                                      \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
