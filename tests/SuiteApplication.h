#pragma once

#include <QCoreApplication>

// A Qt application for the cases of one test suite: the radio module's scans
// wait in a local event loop, and it ends with the suite, so a later suite
// can check a process that has none.
class SuiteApplication {
public:
    static void Start()
    {
        static int argc = 1;
        static char name[] = "solvane-tests";
        static char* argv[] = {name, nullptr};
        s_application = new QCoreApplication(argc, argv);
    }

    static void End()
    {
        delete s_application;
        s_application = nullptr;
    }

private:
    static inline QCoreApplication* s_application = nullptr;
};
