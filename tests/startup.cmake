# The start-up test runs the program itself.
if(TARGET test_startup AND TARGET kavitar)
  add_dependencies(test_startup kavitar)
endif()
