# Most of each compile here is spent parsing the same heavy headers (Qt,
# nlohmann/json, cpp-httplib), so the big targets parse them once, in a
# precompiled header. Only system headers go in: a change to the project's own
# headers never rebuilds a precompiled header.
#
# GCC takes a precompiled header only if the macros it looked at are defined
# as they were when it was made. The Qt Test headers look at macros that differ
# per test (QT_TESTCASE_BUILDDIR), so they are never precompiled; -Winvalid-pch
# with -Werror turns any other mismatch into a build error instead of a silent
# slow build.

set(AGENT_PCH_STD
  <algorithm> <atomic> <chrono> <functional> <map> <memory> <mutex> <optional>
  <stdexcept> <string> <string_view> <thread> <utility> <vector>)
set(AGENT_PCH_QT_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QHash> <QList>
  <QObject> <QPointer> <QSettings> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant> <QVariantMap>)
set(AGENT_PCH_QT_QUICK
  <QAbstractListModel> <QGuiApplication> <QImage> <QJSEngine> <QNetworkReply>
  <QQmlEngine> <QQuickItem> <QQuickWindow> <QtQml/qqmlregistration.h>)

# The console library: Qt Core to Qt Quick and the JSON library.
function(agent_precompile_console target)
  target_precompile_headers(${target} PRIVATE
    ${AGENT_PCH_STD} ${AGENT_PCH_QT_CORE} ${AGENT_PCH_QT_QUICK} <nlohmann/json.hpp>)
endfunction()

# The back end: the HTTP library, SQLite and the JSON library.
function(agent_precompile_backend target)
  target_precompile_headers(${target} PRIVATE
    ${AGENT_PCH_STD} <httplib.h> <nlohmann/json.hpp> <sqlite3.h>)
endfunction()

# Every test executable reuses one precompiled header, made by a small
# executable of its own. GCC refuses it to a compile where a macro defined
# when it was made is defined otherwise, so the holder has only the macros
# every test has (Qt Core's and the HTTP library's); the other Qt modules
# give it their headers but not their macros. It is compiled as the tests are
# (see agent_test_compile_options).
function(agent_add_test_pch_holder)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/agent_test_pch_holder.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
  add_executable(agent_test_pch_holder ${source})
  target_link_libraries(agent_test_pch_holder PRIVATE
    Qt6::Core PkgConfig::HTTPLIB nlohmann_json::nlohmann_json)
  foreach(module Gui Network Qml QmlIntegration QmlModels OpenGL Quick)
    target_include_directories(agent_test_pch_holder SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_include_directories(agent_test_pch_holder SYSTEM PRIVATE
    $<TARGET_PROPERTY:OpenSSL::SSL,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:SQLite::SQLite3,INTERFACE_INCLUDE_DIRECTORIES>)
  agent_enable_warnings(agent_test_pch_holder)
  agent_test_compile_options(agent_test_pch_holder)
  target_precompile_headers(agent_test_pch_holder PRIVATE
    ${AGENT_PCH_STD} ${AGENT_PCH_QT_CORE} ${AGENT_PCH_QT_QUICK}
    <QBuffer> <QPainter> <QTemporaryDir>
    <httplib.h> <nlohmann/json.hpp> <sqlite3.h>)
endfunction()
