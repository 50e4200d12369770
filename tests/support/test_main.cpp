// The main function of every test executable: runs the test class named by
// the first argument, with the application object that class asked for.
#include "test_main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace agent_test {
namespace {

struct TestClass {
    Application application;
    RunTestClass run;
};

// Filled by static initialisers, so it must exist before the first of them.
std::map<std::string, TestClass>& registry() {
    static std::map<std::string, TestClass> classes;
    return classes;
}

std::string testName(const char* file) {
    std::string name(file);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

int listTests(const char* executable) {
    std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests:\n", executable);
    for (const auto& [name, unused] : registry()) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

}  // namespace

bool registerTestClass(const char* file, Application application, RunTestClass run) {
    const std::string name = testName(file);
    if (!registry().emplace(name, TestClass{application, run}).second) {
        // Two files of one area with the same name: CTest could run only one.
        std::fprintf(stderr, "two test classes are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

}  // namespace agent_test

int main(int argc, char** argv) {
    using agent_test::Application;
    if (argc < 2) return agent_test::listTests(argv[0]);
    const auto found = agent_test::registry().find(argv[1]);
    if (found == agent_test::registry().end()) return agent_test::listTests(argv[0]);
    // Qt Test sees the executable's name followed by its own options.
    std::memmove(argv + 1, argv + 2, sizeof(char*) * static_cast<std::size_t>(argc - 1));
    --argc;

    std::unique_ptr<QCoreApplication> application;
    if (found->second.application == Application::Gui)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else if (found->second.application == Application::Core)
        application = std::make_unique<QCoreApplication>(argc, argv);
    if (application) application->setAttribute(Qt::AA_Use96Dpi, true);
    return found->second.run(argc, argv);
}
