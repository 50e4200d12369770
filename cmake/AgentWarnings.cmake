# Warnings on and fatal for the project's own targets (never for Qt's
# generated sources, which are compiled with their own flags).
function(agent_enable_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-gnu-zero-variadic-macro-arguments)
endfunction()
