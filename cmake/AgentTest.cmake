set(AGENT_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_test.sh)

# Tests are compiled without optimisation and with line tables only: their
# own code is small and never hot (the console and back-end code they test
# keep the build's flags), and this halves their compile time.
function(agent_test_compile_options target)
  target_compile_options(${target} PRIVATE -O0 -g1)
endfunction()

# The executable every test of a folder (a test area) goes into; made at the
# area's first test, with what every test is compiled and linked with.
function(agent_test_area_executable out_var)
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(suite ${area}_tests)
  if(NOT TARGET ${suite})
    agent_new_test_executable(${suite})
  endif()
  set(${out_var} ${suite} PARENT_SCOPE)
endfunction()

function(agent_new_test_executable target)
  add_executable(${target})
  # The HTTP library's macros are part of the shared precompiled header, so
  # every test is compiled with them.
  target_link_libraries(${target} PRIVATE
    agent_test_main Qt6::Test PkgConfig::HTTPLIB nlohmann_json::nlohmann_json)
  agent_test_compile_options(${target})
  target_precompile_headers(${target} REUSE_FROM agent_test_pch_holder)
  agent_enable_warnings(${target})
  # A test's classes are in its .cpp, which includes its own moc output, so
  # the target's collected moc file is empty: loading the precompiled header
  # for it would cost seconds for nothing.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # Most tests load the security library at run time.
  if(TARGET agent_security)
    add_dependencies(${target} agent_security)
  endif()
endfunction()

# agent_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI] [TIMEOUT <s>]
#                [ENVIRONMENT <VAR=value...>] [STANDALONE])
# Adds a test file to its area's executable (STANDALONE: to an executable of
# its own, named <name>, for a file compiled a second time with other
# definitions) and registers it with CTest as <name>, run as the test class of
# the first source file. GUI tests run on the offscreen platform, on a 1920 by 1080 screen. Each test
# gets its own XDG folders and key file under the build tree, wiped before
# every run, so tests never see the user's state.
function(agent_add_test name)
  cmake_parse_arguments(T "GUI;STANDALONE" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(T_STANDALONE)
    agent_new_test_executable(${name})
    set(executable ${name})
  else()
    agent_test_area_executable(executable)
  endif()
  target_sources(${executable} PRIVATE ${T_SOURCES})
  target_link_libraries(${executable} PRIVATE ${T_LIBS})
  list(GET T_SOURCES 0 main_source)
  get_filename_component(test_class ${main_source} NAME_WE)

  set(home ${CMAKE_BINARY_DIR}/test-homes/${name})
  add_test(NAME ${name}
    COMMAND ${AGENT_TEST_RUNNER} ${home} $<TARGET_FILE:${executable}> ${test_class})
  set(env
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "TMPDIR=${home}/tmp"
    "AGENT_SECURITY_KEY_FILE=${home}/data/agent-security/storage.key"
    "AGENT_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}"
    ${T_ENVIRONMENT})
  if(T_GUI)
    # A desk monitor's screen (the platform's own is 800 by 800): the
    # console's window fits it as it fits a real one.
    list(APPEND env
         "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen-screen.json")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
