#pragma once

#include "app/application.h"
#include "app/font_substitutions.h"

#include <QTest>

// Like QTEST_MAIN, but on the program's own application class, so an exception that
// leaves a handler reaches the error report as it does in the program.
#define QM_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        RegisterFontSubstitutions();                                                                                   \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
