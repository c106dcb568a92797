# Renders the program's pictures from their SVG sources into the assembled program folder:
# <app>/resources/icons and <app>/resources/images. No PNG is kept in the repository; each one is made here,
# and made again only when its SVG source (or the renderer) changes.
if(NOT KAVITAR_CORE_ONLY)
  add_executable(render_svg ${CMAKE_CURRENT_LIST_DIR}/render_svg.cpp)
  target_link_libraries(render_svg PRIVATE Qt6::Core Qt6::Gui Qt6::Svg)

  set(_art_src ${PROJECT_SOURCE_DIR}/artwork)
  set(_case_src ${PROJECT_SOURCE_DIR}/resources/images)
  set(_icons_out ${KAVITAR_APP_DIR}/resources/icons)
  set(_images_out ${KAVITAR_APP_DIR}/resources/images)
  # Pictures with words are rendered with the report's own font faces, so they look alike on every build host.
  if(KAVITAR_FONT_SOURCE_DIR)
    set(_art_fonts ${KAVITAR_FONT_SOURCE_DIR})
  else()
    set(_art_fonts /usr/share/fonts/truetype/dejavu)
  endif()
  set(_render ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:render_svg> --fonts ${_art_fonts})

  set(_art_outputs)
  # kavitar_render_png(<source svg> <output png> <width> <height>)
  function(kavitar_render_png src out w h)
    add_custom_command(OUTPUT ${out}
      COMMAND ${_render} png ${src} ${out} ${w} ${h}
      DEPENDS ${src} render_svg
      COMMENT "Rendering ${out}"
      VERBATIM)
    set(_art_outputs ${_art_outputs} ${out} PARENT_SCOPE)
  endfunction()

  # Icons: the window icon, the message-box buttons, the language flags, the report's header logo and the
  # arrows that the style sheet draws on spin boxes and combo boxes. Rendered at twice their usual display
  # size so they stay sharp on high-density screens.
  kavitar_render_png(${_art_src}/icons/app_icon.svg ${_icons_out}/app_icon.png 256 256)
  foreach(name icon_ok icon_save_circle icon_discard icon_cancel)
    kavitar_render_png(${_art_src}/icons/${name}.svg ${_icons_out}/${name}.png 32 32)
  endforeach()
  foreach(name icon_montenegro_flag icon_uk_flag)
    kavitar_render_png(${_art_src}/icons/${name}.svg ${_icons_out}/${name}.png 48 32)
  endforeach()
  kavitar_render_png(${_art_src}/icons/logo_about.svg ${_icons_out}/logo_about.png 256 256)
  foreach(name arrow_up arrow_down arrow_up_disabled arrow_down_disabled)
    kavitar_render_png(${_art_src}/icons/${name}.svg ${_icons_out}/${name}.png 20 20)
  endforeach()

  # Splash background at the size of the splash form (640 x 400).
  kavitar_render_png(${_art_src}/splash_screen_back.svg ${_images_out}/splash_screen_back.png 640 400)

  # Case pictures for the report: 120 x 75 mm on the page, about 340 dpi.
  foreach(c a b c d)
    foreach(variant "" "_en")
      kavitar_render_png(${_case_src}/case_${c}${variant}.svg ${_images_out}/case_${c}${variant}.png 1600 1000)
    endforeach()
  endforeach()

  # Windows executable icon and version resource; gui/ adds KAVITAR_WINDOWS_RC to the executable on Windows.
  set(_ico ${CMAKE_BINARY_DIR}/artwork/app_icon.ico)
  add_custom_command(OUTPUT ${_ico}
    COMMAND ${_render} ico ${_art_src}/icons/app_icon.svg ${_ico} 16 20 24 32 40 48 64 128 256
    DEPENDS ${_art_src}/icons/app_icon.svg render_svg
    COMMENT "Rendering the Windows program icon"
    VERBATIM)
  list(APPEND _art_outputs ${_ico})
  set(KAVITAR_APP_ICON_ICO ${_ico} CACHE INTERNAL "Windows icon of the executable, rendered by the build")
  set(KAVITAR_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(KAVITAR_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/kavitar.rc.in ${CMAKE_BINARY_DIR}/artwork/kavitar.rc @ONLY)
  set(KAVITAR_WINDOWS_RC ${CMAKE_BINARY_DIR}/artwork/kavitar.rc CACHE INTERNAL "Windows resource script of the executable")

  add_custom_target(kavitar_artwork ALL DEPENDS ${_art_outputs})
  # The program folder is assembled first: its copy of resources/ must not run after the renders.
  add_dependencies(kavitar_artwork kavitar_app_folder)
endif()
