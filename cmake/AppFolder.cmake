# Assembles <build>/kavitar/: the files that lie beside the executable at run time.
set(KAVITAR_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder holding the DejaVu Sans faces")
set(KAVITAR_FONT_FILES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
set(_font_sources)
foreach(f ${KAVITAR_FONT_FILES})
  if(NOT EXISTS ${KAVITAR_FONT_SOURCE_DIR}/${f})
    message(FATAL_ERROR "Report font ${f} not found in ${KAVITAR_FONT_SOURCE_DIR} (install fonts-dejavu-core and fonts-dejavu-extra)")
  endif()
  list(APPEND _font_sources ${KAVITAR_FONT_SOURCE_DIR}/${f})
endforeach()

add_custom_target(kavitar_app_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVITAR_APP_DIR}/data ${KAVITAR_APP_DIR}/ui
          ${KAVITAR_APP_DIR}/resources/fonts ${KAVITAR_APP_DIR}/primjeri
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/ui ${KAVITAR_APP_DIR}/ui
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${KAVITAR_APP_DIR}/resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/primjeri ${KAVITAR_APP_DIR}/primjeri
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_font_sources} ${KAVITAR_APP_DIR}/resources/fonts
  COMMENT "Assembling the program folder"
  VERBATIM)
