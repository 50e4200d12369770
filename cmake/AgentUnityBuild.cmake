# The big libraries can be compiled in batches: each batch parses the shared
# headers and instantiates the JSON and Qt templates once instead of once per
# source file, which is most of a clean build's time on two cores. Files keep
# their own names in their own anonymous namespaces, so the batches need no
# special care beyond unique names for file-local helpers.
#
# Batching is off by default: an edit then recompiles one file instead of its
# whole batch. scripts/test (and so CI) turns it on, and also compiles the
# batched libraries once more with AGENT_UNITY_BATCH_SIZE=0 (each library in
# one batch), where any two files that define the same file-local name meet.
option(AGENT_UNITY_BUILD "Compile the big libraries in batches of sources" OFF)
set(AGENT_UNITY_BATCH_SIZE "" CACHE STRING
    "Sources per batch for every batched library (0: one batch each; empty: each library's own)")

function(agent_unity_build target batch_size)
  if(AGENT_UNITY_BUILD)
    if(NOT AGENT_UNITY_BATCH_SIZE STREQUAL "")
      set(batch_size ${AGENT_UNITY_BATCH_SIZE})
    endif()
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()
