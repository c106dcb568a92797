# The water property table data/fluid_data.db, computed at build time from the program's own IAPWS-95 code.
add_executable(make_fluid_db ${CMAKE_CURRENT_LIST_DIR}/make_fluid_db.cpp)
target_link_libraries(make_fluid_db PRIVATE kavitar_core)

set(KAVITAR_FLUID_DB ${KAVITAR_APP_DIR}/data/fluid_data.db)
add_custom_command(
  OUTPUT ${KAVITAR_FLUID_DB}
  COMMAND make_fluid_db ${KAVITAR_FLUID_DB}
  DEPENDS make_fluid_db
  COMMENT "Computing the water property table"
  VERBATIM)
add_custom_target(kavitar_fluid_db ALL DEPENDS ${KAVITAR_FLUID_DB})
