# testbin/, the folder of the test and benchmark programs (and the example writer): it links to the assembled
# program folder's data, so the code run there finds data/, ui/, resources/ and primjeri/ beside the
# executable as the program does, whether the tests are built or not.
file(MAKE_DIRECTORY ${KAVITAR_TEST_BIN_DIR} ${KAVITAR_APP_DIR})
foreach(d data ui resources primjeri)
  file(MAKE_DIRECTORY ${KAVITAR_APP_DIR}/${d})
  if(NOT EXISTS ${KAVITAR_TEST_BIN_DIR}/${d})
    file(CREATE_LINK ${KAVITAR_APP_DIR}/${d} ${KAVITAR_TEST_BIN_DIR}/${d} SYMBOLIC)
  endif()
endforeach()

# Builds `target` into testbin/, after the data it finds there.
function(kavitar_testbin_target target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KAVITAR_TEST_BIN_DIR})
  foreach(dep kavitar_app_folder kavitar_fluid_db kavitar_artwork kavitar_translations)
    if(TARGET ${dep})
      add_dependencies(${target} ${dep})
    endif()
  endforeach()
endfunction()
