# agent_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI] [TIMEOUT <s>]
#                [ENVIRONMENT <VAR=value...>])
# Builds one Qt Test executable and registers it with CTest. GUI tests run on
# the offscreen platform. Each test gets its own XDG folders and key file under
# the build tree, wiped before every run, so tests never see the user's state.
set(AGENT_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_test.sh)

# Tests are compiled without optimisation and with line tables only: their
# own code is small and never hot (the console and back-end code they test
# keep the build's flags), and this halves their compile time.
function(agent_test_compile_options target)
  target_compile_options(${target} PRIVATE -O0 -g1)
endfunction()

function(agent_add_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The HTTP library's macros are part of the shared precompiled header, so
  # every test is compiled with them.
  target_link_libraries(${name} PRIVATE
    Qt6::Test PkgConfig::HTTPLIB nlohmann_json::nlohmann_json ${T_LIBS})
  agent_test_compile_options(${name})
  target_precompile_headers(${name} REUSE_FROM agent_test_pch_holder)
  agent_enable_warnings(${name})
  set(home ${CMAKE_BINARY_DIR}/test-homes/${name})
  add_test(NAME ${name} COMMAND ${AGENT_TEST_RUNNER} ${home} $<TARGET_FILE:${name}>)
  set(env
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "TMPDIR=${home}/tmp"
    "AGENT_SECURITY_KEY_FILE=${home}/data/agent-security/storage.key"
    "AGENT_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}"
    ${T_ENVIRONMENT})
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
