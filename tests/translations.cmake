# The translation check compares the English file with a fresh extraction by Qt's lupdate, run through
# scripts/update_translations.sh.
if(TARGET test_translations)
  target_compile_definitions(test_translations PRIVATE KAVITAR_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
endif()
