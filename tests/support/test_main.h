// Each test area is one executable holding all of its test classes; CTest
// runs it once per test file, naming the file, so every test class still
// runs in a fresh process with its own home folder, environment and
// application object. One executable per area instead of per class saves a
// moc step and a link per test in every clean build.
//
// A test file ends with AGENT_TEST_MAIN(ClassName, Application) instead of
// QTEST_MAIN, where Application is Gui (a QGuiApplication, as QTEST_MAIN),
// Core (a QCoreApplication, as QTEST_GUILESS_MAIN) or None (no application,
// as QTEST_APPLESS_MAIN).
#pragma once

#include <QTest>

namespace agent_test {

enum class Application { None, Core, Gui };
using RunTestClass = int (*)(int argc, char** argv);

// Registers the test class of the source file `file` (its name without
// folder and extension is the name the executable is run with).
bool registerTestClass(const char* file, Application application, RunTestClass run);

}  // namespace agent_test

#define AGENT_TEST_MAIN(TestObject, application)                                    \
    namespace {                                                                     \
    const bool registered##TestObject = agent_test::registerTestClass(              \
        __FILE__, agent_test::Application::application, [](int argc, char** argv) { \
            TestObject tc;                                                          \
            QTEST_SET_MAIN_SOURCE_PATH                                              \
            return QTest::qExec(&tc, argc, argv);                                   \
        });                                                                         \
    }
