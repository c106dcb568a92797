# The artwork check reads the SVG sources with QtSvg, as the window does, and the rendered Windows icon.
if(TARGET test_artwork)
  target_link_libraries(test_artwork PRIVATE Qt6::Svg)
  target_compile_definitions(test_artwork PRIVATE KAVITAR_TEST_APP_ICON_ICO="${KAVITAR_APP_ICON_ICO}")
endif()
