# Compiles the translations into the assembled program folder, resources/i18n:
#   kavitar_en.qm  the program's English, from i18n/kavitar_en.ts;
#   qtbase_bs.qm   Qt's own buttons and file dialog in the source language, which Qt's installed
#                  translations do not cover;
#   qm.sha256      the SHA-256 sum of each of them (cmake/TranslationSums.cmake).
# The .ts files are refreshed from the sources by hand (scripts/update_translations.sh), never by the build.
if(NOT KAVITAR_CORE_ONLY)
  set(_i18n_out ${KAVITAR_APP_DIR}/resources/i18n)
  set(_qm_files)
  foreach(name kavitar_en qtbase_bs)
    set(_ts ${PROJECT_SOURCE_DIR}/i18n/${name}.ts)
    set(_qm ${_i18n_out}/${name}.qm)
    add_custom_command(OUTPUT ${_qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_i18n_out}
      COMMAND Qt6::lrelease -silent ${_ts} -qm ${_qm}
      DEPENDS ${_ts} $<TARGET_FILE:Qt6::lrelease>
      COMMENT "Compiling the translation ${name}"
      VERBATIM)
    list(APPEND _qm_files ${_qm})
  endforeach()
  set(_sums ${_i18n_out}/qm.sha256)
  add_custom_command(OUTPUT ${_sums}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${_sums}" "-DFILES=${_qm_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/TranslationSums.cmake
    DEPENDS ${_qm_files} ${PROJECT_SOURCE_DIR}/cmake/TranslationSums.cmake
    COMMENT "Listing the translations' SHA-256 sums"
    VERBATIM)
  add_custom_target(kavitar_translations ALL DEPENDS ${_qm_files} ${_sums})
  # The program folder is assembled first, so its copy of resources/ never meets a half-written file here.
  add_dependencies(kavitar_translations kavitar_app_folder)
endif()
