# The big libraries are compiled in batches: each batch parses the shared
# headers and instantiates the JSON and Qt templates once instead of once per
# source file, which is most of a clean build's time on two cores. Files keep
# their own names in their own anonymous namespaces, so the batches need no
# special care beyond unique names for file-local helpers. AGENT_UNITY_BUILD=OFF
# compiles file by file, which suits an edit-compile loop on one file.
option(AGENT_UNITY_BUILD "Compile the big libraries in batches of sources" ON)

function(agent_unity_build target batch_size)
  if(AGENT_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()
