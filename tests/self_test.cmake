# The build self-test of the assembled program: "kavitar --self-test <folder>" run unattended on the
# offscreen platform with a throw-away settings home and a time limit. The sound folder must pass; copies
# of it with a part broken must fail with their own result line (tests/support/self_test_run.cmake).
if(TARGET kavitar)
  # Damages a copy of the water table for one of the variants.
  add_executable(sqlite_exec ${CMAKE_CURRENT_LIST_DIR}/support/sqlite_exec.cpp)
  target_link_libraries(sqlite_exec PRIVATE SQLite::SQLite3)
  set_target_properties(sqlite_exec PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KAVITAR_TEST_BIN_DIR})
  # Damages a copy of another file for others.
  add_executable(damage_file ${CMAKE_CURRENT_LIST_DIR}/support/damage_file.cpp)
  set_target_properties(damage_file PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KAVITAR_TEST_BIN_DIR})

  foreach(variant sound empty_examples missing_examples no_style no_water_db broken_example
                  output_is_a_file no_splash_form no_project_dialog_form no_case_pictures negative_density
                  damaged_english_qm damaged_qtbase_qm density_x1000 style_fifo case_png_fifo lock_fifo
                  lock_folder water_rows_deleted water_last_row_deleted water_endless_view style_cut
                  font_flipped logo_link_loop english_case_picture_missing icons_missing
                  missing_english_qm journal_fifo journal_folder journal_junk wal_fifo wal_folder shm_fifo
                  pictures_fifo pictures_folder pictures_link_loop pdf_fifo pdf_folder pdf_link_loop
                  report_fifo report_folder report_link_loop)
    add_test(NAME self_test.${variant}
             COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${KAVITAR_APP_DIR}
                     -DWORK=${CMAKE_BINARY_DIR}/self-test-runs/${variant} -DVARIANT=${variant} -DTIME_LIMIT=120
                     -DSQLITE_EXEC=$<TARGET_FILE:sqlite_exec> -DDAMAGE_FILE=$<TARGET_FILE:damage_file>
                     -P ${CMAKE_CURRENT_LIST_DIR}/support/self_test_run.cmake)
    set_tests_properties(self_test.${variant} PROPERTIES
        ENVIRONMENT "${KAVITAR_TEST_ENV}" LABELS self_test TIMEOUT 180)
  endforeach()
endif()
