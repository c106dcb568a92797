# The package check (scripts/check_packages.sh) on this build: with Qt OpenGL's development package taken off
# scripts/packages.txt it must fail and name exactly that package and a file that needs it. Debian only.
if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND EXISTS /var/lib/dpkg/info
   AND CMAKE_GENERATOR MATCHES "Ninja")
  add_test(NAME packages.list_without_qt_opengl
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DWORK=${CMAKE_BINARY_DIR}/package-check -DDROP=libqt6opengl6-dev
                   -DNEEDED_FILE=Qt6OpenGLConfig.cmake
                   -P ${CMAKE_CURRENT_LIST_DIR}/support/package_check_run.cmake)
  set_tests_properties(packages.list_without_qt_opengl PROPERTIES LABELS packages TIMEOUT 120)
endif()
