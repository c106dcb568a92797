# The writer of the example projects in primjeri/: built on request and run by hand
# (testbin/make_examples <repository>/primjeri), because the examples are shipped data, not build output.
# It lives beside the test programs, whose data/ link gives it the water table for its check calculation.
add_executable(make_examples EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/make_examples.cpp)
target_link_libraries(make_examples PRIVATE kavitar_core)
set_target_properties(make_examples PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KAVITAR_TEST_BIN_DIR})
add_dependencies(make_examples kavitar_fluid_db)
