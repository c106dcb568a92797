# Runs the program's build self-test ("kavitar --self-test <folder>") on an assembled program folder and
# checks its exit code, its report and its output files. Run with cmake -P:
#   -DAPP_DIR=<build>/kavitar   the assembled program folder
#   -DWORK=<folder>             a scratch folder of this run (emptied first)
#   -DVARIANT=<name>            what to break in a copy of the program folder before the run:
#     sound            nothing; the program runs from the assembled folder itself
#     empty_examples   primjeri/ holds no file
#     missing_examples primjeri/ does not exist
#     no_style         resources/style.qss is missing
#     no_water_db      data/fluid_data.db is missing
#     broken_example   primjeri/ also holds a file that is no project and one the calculation refuses
#     output_is_a_file the output folder's name is taken by a file
#     no_splash_form   ui/splash.ui is missing
#     no_project_dialog_form  ui/project_dialog.ui is missing
#     no_case_pictures the report's case pictures resources/images/case_*.png are missing
#     negative_density every density of data/fluid_data.db is negated
#     damaged_english_qm  one byte of resources/i18n/kavitar_en.qm is changed, and English is the chosen language
#     damaged_qtbase_qm   one byte of resources/i18n/qtbase_bs.qm is changed (the source language)
#     density_x1000    every density of data/fluid_data.db is 1000 times too large
#     style_fifo       a FIFO stands in place of resources/style.qss
#     case_png_fifo    a FIFO stands in place of the report's case picture resources/images/case_a.png
#     lock_fifo        a FIFO stands in place of the self-test's settings lock file
#     lock_folder      folders dated years back stand in place of both settings lock files
#     water_rows_deleted      every row of data/fluid_data.db between 0 and 120 °C is deleted
#     water_last_row_deleted  the 120 °C row of data/fluid_data.db is deleted
#     water_endless_view      the table of data/fluid_data.db is replaced by a view without end
#     style_cut        resources/style.qss is cut off after its first 5000 bytes
#     font_flipped     one byte of the report font DejaVuSans-Bold.ttf is changed
#     logo_link_loop   resources/icons/logo_about.png is a link to itself
#     english_case_picture_missing  resources/images/case_b_en.png is missing; the interface speaks Montenegrin
#     icons_missing    an icon of the style sheet and the splash picture are missing
#     missing_english_qm  resources/i18n/kavitar_en.qm is missing, and English is the chosen language
#     <beside>_<what>  beside data/fluid_data.db stands its "-journal", "-wal" or "-shm" file (journal, wal,
#                      shm) as a FIFO that no one ever writes into (fifo), a folder (folder) or a file of
#                      junk (junk): the table is read as if nothing were there, and nothing new appears
#                      beside it; for "-wal" and "-shm" the table is switched to WAL mode first
#     <output>_<what>  what stands in the output folder at the names of the pictures (pictures: a FIFO, a
#                      link to one, or the same thing at each of the three), of the PDF (pdf) or of the
#                      report (report): a FIFO (fifo), a folder (folder) or a link to itself (link_loop)
#   -DSQLITE_EXEC=<path>        the tool that runs SQL on a database (tests/support/sqlite_exec.cpp)
#   -DDAMAGE_FILE=<path>        the tool that changes a byte of a file or puts a FIFO in its place
#                               (tests/support/damage_file.cpp)
#   -DTIME_LIMIT=<s>            seconds before the run counts as hung (default 120)
cmake_minimum_required(VERSION 3.25)

foreach(v APP_DIR WORK VARIANT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()
if(NOT DEFINED TIME_LIMIT)
  set(TIME_LIMIT 120)
endif()

set(_failures "")
function(fail what)
  set(_failures "${_failures}\n  ${what}" PARENT_SCOPE)
endfunction()

# Runs the command that damages the copy of the program folder; the run stops when it fails.
function(damage what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${what} could not be changed")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home/config" "${WORK}/home/data" "${WORK}/home/cache" "${WORK}/home/runtime")
file(CHMOD "${WORK}/home/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# ---- the program folder of this run -------------------------------------------------------------------------
# What stands in the output folder's way leaves the program folder as it is.
if(VARIANT STREQUAL "sound" OR VARIANT MATCHES "^(pictures|pdf|report)_")
  set(app "${APP_DIR}")
else()
  file(COPY "${APP_DIR}/" DESTINATION "${WORK}/app")
  set(app "${WORK}/app")
endif()

set(sound_examples
    01_crpiliste_usisna_visina.npsh 02_napojna_voda_dotok.npsh 03_morska_voda_zatvoreni.npsh
    04_kondenzat_vakuum.npsh 05_dizel_gorivo.npsh)
set(all_files self_test.txt self_test.pdf window_diagram.png window_scheme.png about.png)
set(expect_stderr "")
set(expect_line "") # a text the report must hold
set(expect_lines "") # further texts the report must hold, one list entry each
set(out "${WORK}/izlaz")
set(obstacles "") # names in the output folder where no regular file stands: never read

if(VARIANT STREQUAL "sound")
  set(expect_rc 0)
  set(expect_result "REZULTAT: SVE U REDU")
  set(expect_present ${all_files})
  set(expect_absent "")
elseif(VARIANT STREQUAL "empty_examples")
  file(GLOB _examples "${app}/primjeri/*")
  file(REMOVE ${_examples})
  set(expect_rc 1)
  # The diagram and the case picture still show the window's own new project; the report has no example.
  set(expect_result "REZULTAT: GREŠKE: primjeri, izuzetak")
  set(expect_present self_test.txt window_diagram.png window_scheme.png)
  set(expect_absent self_test.pdf about.png)
elseif(VARIANT STREQUAL "missing_examples")
  file(REMOVE_RECURSE "${app}/primjeri")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: izuzetak")
  # The error's kind by its own name, without namespace.
  set(expect_line "\nfilesystem_error: ")
  set(expect_present self_test.txt)
  set(expect_absent self_test.pdf window_diagram.png window_scheme.png about.png)
elseif(VARIANT STREQUAL "no_style")
  file(REMOVE "${app}/resources/style.qss")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: stil (resources/style.qss)")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_stderr "Upozorenje: stil nije učitan (")
elseif(VARIANT STREQUAL "no_water_db")
  # The window cannot be built without the water table: start-up ends before the self-test writes anything.
  file(REMOVE "${app}/data/fluid_data.db")
  set(expect_rc 1)
  set(expect_result "")
  set(expect_present "")
  set(expect_absent ${all_files})
  set(expect_stderr "fluid_data.db")
elseif(VARIANT STREQUAL "broken_example")
  # Not JSON, between two sound examples: its check must not pass on the example shown before it.
  file(WRITE "${app}/primjeri/02a_ostecen.npsh" "{ nije json")
  # A vacuum deeper than the atmosphere, inside the field's range: the calculation refuses it and the window
  # shows "—" instead of NPSHa.
  file(READ "${app}/primjeri/04_kondenzat_vakuum.npsh" _text)
  string(REPLACE "\"p_e\": -70.0" "\"p_e\": -700.0" _text "${_text}")
  file(WRITE "${app}/primjeri/04a_dublji_vakuum.npsh" "${_text}")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: primjer 02a_ostecen.npsh, primjer 04a_dublji_vakuum.npsh")
  set(expect_present ${all_files})
  set(expect_absent "")
elseif(VARIANT STREQUAL "output_is_a_file")
  # Nowhere to write: the program ends with the error on standard error and no report.
  set(expect_rc 1)
  set(expect_result "")
  set(expect_present "")
  set(expect_absent "")
  set(expect_stderr "Kavitar se ne može pokrenuti.")
elseif(VARIANT STREQUAL "no_splash_form" OR VARIANT STREQUAL "no_project_dialog_form")
  # Forms that the self-test itself never shows: its form check must still find them missing.
  string(REGEX REPLACE "^no_(.*)_form$" "\\1" _form "${VARIANT}")
  file(REMOVE "${app}/ui/${_form}.ui")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: forme")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_line "[GREŠKA] forme — ${_form}: ")
elseif(VARIANT STREQUAL "no_case_pictures")
  # The report leaves the picture out and is still written; the picture check fails.
  file(GLOB _pictures "${app}/resources/images/case_*.png")
  file(REMOVE ${_pictures})
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: slike slučajeva")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_line "[GREŠKA] slike slučajeva — nedostaju ili su neispravne: case_a.png, case_b.png, case_c.png, case_d.png, case_a_en.png, case_b_en.png, case_c_en.png, case_d_en.png\n")
elseif(VARIANT STREQUAL "negative_density")
  # A table that reads as negative density would give plainly wrong results: start-up refuses it.
  damage("the copy of the water table"
         "${SQLITE_EXEC}" "${app}/data/fluid_data.db" "UPDATE fluid_voda SET gustina = -gustina")
  set(expect_rc 1)
  set(expect_result "")
  set(expect_present "")
  set(expect_absent ${all_files})
  set(expect_stderr "column gustina: the density must be greater than 0")
elseif(VARIANT STREQUAL "damaged_english_qm" OR VARIANT STREQUAL "damaged_qtbase_qm")
  # Qt's translator trusts its file: the damaged one is never given to it. The run speaks the source
  # language, and the self-test names the file.
  if(VARIANT STREQUAL "damaged_english_qm")
    set(_qm kavitar_en.qm)
    file(WRITE "${WORK}/home/config/Dravenko/Kavitar.conf" "[ui]\nlanguage=en\n")
  else()
    set(_qm qtbase_bs.qm)
  endif()
  damage("the copy of ${_qm}" "${DAMAGE_FILE}" flip "${app}/resources/i18n/${_qm}")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: prevodi (resources/i18n)")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_stderr "Upozorenje: prevod nije učitan (${_qm}: ")
  set(expect_line "[GREŠKA] prevodi (resources/i18n) — ${_qm}: ")
elseif(VARIANT STREQUAL "density_x1000")
  # Plausible enough for start-up, plainly wrong for every calculation: the comparison with the model
  # names the column and the first temperature.
  damage("the copy of the water table"
         "${SQLITE_EXEC}" "${app}/data/fluid_data.db" "UPDATE fluid_voda SET gustina = gustina * 1000")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: tabela vode (data/fluid_data.db)")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_line "[GREŠKA] tabela vode (data/fluid_data.db) — odstupa od modela IAPWS-95: gustina pri 0 °C: ")
elseif(VARIANT STREQUAL "style_fifo")
  # Nobody ever writes into the FIFO: reading it would wait for ever.
  damage("resources/style.qss" "${DAMAGE_FILE}" fifo "${app}/resources/style.qss")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: stil (resources/style.qss)")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_line "[GREŠKA] stil (resources/style.qss) — 0 znakova — Not a regular file: ")
  set(expect_stderr "Upozorenje: stil nije učitan (")
elseif(VARIANT STREQUAL "lock_fifo" OR VARIANT STREQUAL "lock_folder")
  # Qt's settings would wait on a FIFO lock, or try for ever to take a stale one: the run goes on with the
  # defaults in a throw-away store.
  file(MAKE_DIRECTORY "${WORK}/home/config/Dravenko")
  if(VARIANT STREQUAL "lock_fifo")
    damage("the settings lock" "${DAMAGE_FILE}" fifo "${WORK}/home/config/Dravenko/Kavitar self-test.conf.lock")
  else()
    foreach(_lock "Kavitar.conf.lock" "Kavitar self-test.conf.lock")
      file(MAKE_DIRECTORY "${WORK}/home/config/Dravenko/${_lock}")
      damage("the settings lock" touch -d 2015-01-01 "${WORK}/home/config/Dravenko/${_lock}")
    endforeach()
  endif()
  set(expect_rc 0)
  set(expect_result "REZULTAT: SVE U REDU")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_stderr "Upozorenje: podešavanja nisu učitana (")
elseif(VARIANT STREQUAL "water_rows_deleted" OR VARIANT STREQUAL "water_last_row_deleted")
  # The rows that remain agree with the model; the table is still not the one the build wrote.
  if(VARIANT STREQUAL "water_rows_deleted")
    set(_where "temperatura > 0 AND temperatura < 120")
    set(expect_line "[GREŠKA] tabela vode (data/fluid_data.db) — temperature nisu kao iz builda: 2 redova umjesto 121; korak 120 °C iza 0 °C umjesto 1 °C\n")
  else()
    set(_where "temperatura = 120")
    set(expect_line "[GREŠKA] tabela vode (data/fluid_data.db) — temperature nisu kao iz builda: 120 redova umjesto 121; završava na 119 °C umjesto 120 °C\n")
  endif()
  damage("the copy of the water table" "${SQLITE_EXEC}" "${app}/data/fluid_data.db" "DELETE FROM fluid_voda WHERE ${_where}")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: tabela vode (data/fluid_data.db)")
  set(expect_present ${all_files})
  set(expect_absent "")
elseif(VARIANT STREQUAL "water_endless_view")
  # A view that never ends in place of the table: start-up refuses it at once, before the temporary
  # files of a sort could fill the disk.
  damage("the copy of the water table" "${SQLITE_EXEC}" "${app}/data/fluid_data.db"
         "ALTER TABLE fluid_voda RENAME TO stara")
  damage("the copy of the water table" "${SQLITE_EXEC}" "${app}/data/fluid_data.db"
         "CREATE VIEW fluid_voda AS WITH RECURSIVE n(t) AS (SELECT 0 UNION ALL SELECT t + 1 FROM n) SELECT t AS temperatura, 1000.0 AS gustina, 1e-6 AS kinematska_viskoznost, 1000.0 AS vapor_pressure FROM n")
  set(TIME_LIMIT 10)
  set(expect_rc 1)
  set(expect_result "")
  set(expect_present "")
  set(expect_absent ${all_files})
  set(expect_stderr "the table fluid_voda could not be read within the database's work limit")
elseif(VARIANT STREQUAL "style_cut")
  # Long enough to look like a style sheet; Qt cannot parse it and leaves the window unstyled in part.
  file(READ "${app}/resources/style.qss" _sheet LIMIT 5000)
  file(WRITE "${app}/resources/style.qss" "${_sheet}")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: stil (resources/style.qss)")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_line " znakova — Qt ga ne može pročitati\n")
elseif(VARIANT STREQUAL "case_png_fifo" OR VARIANT STREQUAL "font_flipped")
  # A file of the report that is no sound file: its check names it, and the report fails at once.
  if(VARIANT STREQUAL "case_png_fifo")
    # Reading it would wait for ever.
    damage("resources/images/case_a.png" "${DAMAGE_FILE}" fifo "${app}/resources/images/case_a.png")
    set(expect_result "REZULTAT: GREŠKE: slike slučajeva, izuzetak")
    set(expect_line "[GREŠKA] slike slučajeva — nedostaju ili su neispravne: case_a.png\n")
  else()
    # Qt takes the damaged face without a word; its table checksums tell.
    damage("DejaVuSans-Bold.ttf" "${DAMAGE_FILE}" flip "${app}/resources/fonts/DejaVuSans-Bold.ttf")
    set(expect_result "REZULTAT: GREŠKE: fontovi (resources/fonts), izuzetak")
    set(expect_line "DejaVuSans-Bold.ttf: is damaged (the table \"glyf\" does not match its checksum)")
  endif()
  set(expect_rc 1)
  set(expect_present self_test.txt window_diagram.png window_scheme.png)
  set(expect_absent self_test.pdf about.png)
elseif(VARIANT STREQUAL "logo_link_loop" OR VARIANT STREQUAL "icons_missing")
  if(VARIANT STREQUAL "logo_link_loop")
    file(REMOVE "${app}/resources/icons/logo_about.png")
    file(CREATE_LINK "logo_about.png" "${app}/resources/icons/logo_about.png" SYMBOLIC)
    set(expect_line "[GREŠKA] ikone i slike (resources) — nedostaju ili su neispravne: logo_about.png\n")
  else()
    file(REMOVE "${app}/resources/icons/arrow_up.png" "${app}/resources/images/splash_screen_back.png")
    set(expect_line "[GREŠKA] ikone i slike (resources) — nedostaju ili su neispravne: splash_screen_back.png, arrow_up.png\n")
  endif()
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: ikone i slike (resources)")
  set(expect_present ${all_files})
  set(expect_absent "")
elseif(VARIANT STREQUAL "english_case_picture_missing")
  # The interface speaks Montenegrin; the English pictures are still the installation's.
  file(REMOVE "${app}/resources/images/case_b_en.png")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: slike slučajeva")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_line "[GREŠKA] slike slučajeva — nedostaju ili su neispravne: case_b_en.png\n")
elseif(VARIANT STREQUAL "missing_english_qm")
  # The chosen language cannot be spoken: said on standard error, and the translation check names it.
  file(WRITE "${WORK}/home/config/Dravenko/Kavitar.conf" "[ui]\nlanguage=en\n")
  file(REMOVE "${app}/resources/i18n/kavitar_en.qm")
  set(expect_rc 1)
  set(expect_result "REZULTAT: GREŠKE: prevodi (resources/i18n)")
  set(expect_present ${all_files})
  set(expect_absent "")
  set(expect_stderr "Upozorenje: prevod nije učitan (kavitar_en.qm: nedostaje)")
  set(expect_line "[GREŠKA] prevodi (resources/i18n) — kavitar_en.qm: nedostaje")
elseif(VARIANT MATCHES "^(journal|wal|shm)_(fifo|folder|junk)$")
  # The program never writes the table and never looks beside it: nothing there holds up the start or
  # changes the reading, and nothing new appears beside it. A run that waits fails at the time limit.
  set(_file "${CMAKE_MATCH_1}")
  set(_what "${CMAKE_MATCH_2}")
  set(_beside "${app}/data/fluid_data.db-${_file}")
  if(NOT _file STREQUAL "journal")
    # SQLite looks for a "-wal" or "-shm" file only beside a table in WAL mode (bytes 18 and 19 of its
    # header are 2); the installed table is in rollback-journal mode.
    damage("the copy of the water table" "${SQLITE_EXEC}" "${app}/data/fluid_data.db" "PRAGMA journal_mode=WAL")
    file(READ "${app}/data/fluid_data.db" _modes OFFSET 18 LIMIT 2 HEX)
    if(NOT _modes STREQUAL "0202")
      message(FATAL_ERROR "the copy of the water table is not in WAL mode (header bytes 18-19: ${_modes})")
    endif()
  endif()
  if(_what STREQUAL "fifo")
    damage("${_beside}" "${DAMAGE_FILE}" fifo "${_beside}")
  elseif(_what STREQUAL "folder")
    file(MAKE_DIRECTORY "${_beside}")
  else()
    file(WRITE "${_beside}" "nije dnevnik baze\n")
  endif()
  file(GLOB _beside_before "${app}/data/*")
  set(TIME_LIMIT 10)
  set(expect_rc 0)
  set(expect_result "REZULTAT: SVE U REDU")
  set(expect_present ${all_files})
  set(expect_absent "")
elseif(VARIANT MATCHES "^(pictures|pdf|report)_(fifo|folder|link_loop)$")
  # Nothing is written into what is no regular file, and nothing waits on it.
  set(_kind "${CMAKE_MATCH_2}")
  if(CMAKE_MATCH_1 STREQUAL "pictures")
    set(obstacles window_diagram.png window_scheme.png about.png)
  elseif(CMAKE_MATCH_1 STREQUAL "pdf")
    set(obstacles self_test.pdf)
  else()
    set(obstacles self_test.txt)
  endif()
  file(MAKE_DIRECTORY "${out}")
  foreach(_name ${obstacles})
    if(_kind STREQUAL "folder")
      file(MAKE_DIRECTORY "${out}/${_name}")
    elseif(_kind STREQUAL "link_loop")
      file(CREATE_LINK "${_name}" "${out}/${_name}" SYMBOLIC)
    elseif(_name STREQUAL "window_scheme.png")
      # A link to a FIFO, the FIFO itself beside it.
      damage("the FIFO" "${DAMAGE_FILE}" fifo "${out}/cijev")
      file(CREATE_LINK "cijev" "${out}/${_name}" SYMBOLIC)
    else()
      damage("${_name}" "${DAMAGE_FILE}" fifo "${out}/${_name}")
    endif()
  endforeach()
  set(TIME_LIMIT 10)
  set(expect_rc 1)
  set(expect_present "")
  set(expect_absent "")
  if(CMAKE_MATCH_1 STREQUAL "pictures")
    # Each picture fails a check of its own, naming the file and the reason; the run goes on.
    set(expect_result "REZULTAT: GREŠKE: slika window_diagram.png, slika window_scheme.png, slika about.png")
    foreach(_name ${obstacles})
      list(APPEND expect_lines "[GREŠKA] slika ${_name} — ${out}/${_name}: ")
    endforeach()
    set(expect_present self_test.txt self_test.pdf)
  elseif(CMAKE_MATCH_1 STREQUAL "pdf")
    set(expect_result "REZULTAT: GREŠKE: izuzetak")
    set(expect_line "${out}/self_test.pdf")
    set(expect_present self_test.txt window_diagram.png window_scheme.png)
  else()
    set(expect_result "")
    set(expect_stderr "Izvještaj samotesta nije upisan: ${out}/self_test.txt (")
  endif()
else()
  message(FATAL_ERROR "unknown variant ${VARIANT}")
endif()

# ---- the run ----------------------------------------------------------------------------------------------------
if(VARIANT STREQUAL "output_is_a_file")
  file(WRITE "${out}" "")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{XDG_CONFIG_HOME} "${WORK}/home/config")
set(ENV{XDG_DATA_HOME} "${WORK}/home/data")
set(ENV{XDG_CACHE_HOME} "${WORK}/home/cache")
set(ENV{XDG_RUNTIME_DIR} "${WORK}/home/runtime")
set(ENV{HOME} "${WORK}/home")
# The database's temporary files stay in the run's own folder.
file(MAKE_DIRECTORY "${WORK}/sqlite-tmp")
set(ENV{SQLITE_TMPDIR} "${WORK}/sqlite-tmp")
execute_process(
  COMMAND "${app}/kavitar" --self-test "${out}"
  WORKING_DIRECTORY "${WORK}"
  TIMEOUT ${TIME_LIMIT}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE stdout
  ERROR_VARIABLE stderr)

if(NOT rc STREQUAL expect_rc)
  fail("exit code ${rc}, expected ${expect_rc}")
endif()
if(expect_stderr)
  string(FIND "${stderr}" "${expect_stderr}" _at)
  if(_at LESS 0)
    fail("standard error lacks \"${expect_stderr}\"")
  endif()
endif()

if(DEFINED _beside_before)
  file(GLOB _beside_after "${app}/data/*")
  if(NOT _beside_after STREQUAL _beside_before)
    fail("beside the water table now stand \"${_beside_after}\", before the run \"${_beside_before}\"")
  endif()
endif()
foreach(f ${expect_present})
  if(NOT EXISTS "${out}/${f}")
    fail("${f} was not written")
  endif()
endforeach()
foreach(f ${expect_absent})
  if(EXISTS "${out}/${f}")
    fail("${f} was written")
  endif()
endforeach()

# ---- the report -------------------------------------------------------------------------------------------------
set(report "${out}/self_test.txt")
if(EXISTS "${report}" AND NOT "self_test.txt" IN_LIST obstacles)
  file(READ "${report}" text)
  string(REGEX MATCH "^[^\n]*" first "${text}")
  if(NOT first STREQUAL "Kavitar 1.0.0 — provjera builda")
    fail("first line \"${first}\"")
  endif()
  # The report ends with an empty line, the result line and a line break.
  if(text MATCHES "\n\n([^\n]*)\n$")
    if(NOT CMAKE_MATCH_1 STREQUAL expect_result)
      fail("result line \"${CMAKE_MATCH_1}\", expected \"${expect_result}\"")
    endif()
  else()
    fail("the report does not end with an empty line, the result line and a line break")
  endif()

  if(expect_line)
    string(FIND "${text}" "${expect_line}" _at)
    if(_at LESS 0)
      fail("the report lacks \"${expect_line}\"")
    endif()
  endif()
  foreach(_line IN LISTS expect_lines)
    string(FIND "${text}" "${_line}" _at)
    if(_at LESS 0)
      fail("the report lacks \"${_line}\"")
    endif()
  endforeach()
  if(VARIANT STREQUAL "sound")
    # The form and picture checks come right after the style sheet's.
    set(_head "\n\n\\[OK \\] stil [^\n]*\n\\[OK \\] forme — main_window; splash; project_dialog; about\n")
    string(APPEND _head "\\[OK \\] slike slučajeva — [0-9]+ slika [^\n]*\n\\[OK \\] jezik ")
    if(NOT text MATCHES "${_head}")
      fail("the style, form, picture and language lines do not follow the header in this order")
    endif()
  endif()
  if(VARIANT STREQUAL "sound" OR VARIANT STREQUAL "no_style")
    foreach(name ${sound_examples})
      string(FIND "${text}" "[OK ] primjer ${name} — " _at)
      if(_at LESS 0)
        fail("no passed check of the example ${name}")
      endif()
    endforeach()
  endif()
  if(VARIANT STREQUAL "broken_example")
    # The failed open is reported with the window's message, which was closed without anyone's help.
    if(NOT text MATCHES "\\[GREŠKA\\] primjer 02a_ostecen\\.npsh — [^\n]* — poruka prozora: [^\n]*02a_ostecen")
      fail("the broken example's line does not carry the window's message")
    endif()
    # The window's label: "—", a no-break space and "m".
    string(FIND "${text}" "[GREŠKA] primjer 04a_dublji_vakuum.npsh — — m" _at)
    if(_at LESS 0)
      fail("the refused example's line does not show the missing NPSHa")
    endif()
  endif()
endif()

# ---- the PDF and the pictures -----------------------------------------------------------------------------------
if(EXISTS "${out}/self_test.pdf" AND NOT "self_test.pdf" IN_LIST obstacles)
  file(SIZE "${out}/self_test.pdf" pdf_size)
  if(NOT pdf_size GREATER 10000)
    fail("self_test.pdf has only ${pdf_size} bytes")
  endif()
  file(READ "${out}/self_test.pdf" magic LIMIT 5 HEX)
  if(NOT magic STREQUAL "255044462d") # "%PDF-"
    fail("self_test.pdf is no PDF")
  endif()
endif()
foreach(png window_diagram.png window_scheme.png)
  if(EXISTS "${out}/${png}" AND NOT png IN_LIST obstacles)
    # Width and height are the big-endian words at bytes 16 to 23 of a PNG file.
    file(READ "${out}/${png}" size_hex OFFSET 16 LIMIT 8 HEX)
    if(NOT size_hex STREQUAL "0000057800000384")
      fail("${png} is not 1400 × 900 (${size_hex})")
    endif()
  endif()
endforeach()

# ---- the settings ----------------------------------------------------------------------------------------------
# The window's recent files went to the self-test's own store, which the run empties at its end.
# Only the stores themselves: a lock file may be a FIFO here, which nothing may read.
file(GLOB_RECURSE _stores "${WORK}/home/config/*.conf")
foreach(store ${_stores})
  file(READ "${store}" _s)
  string(FIND "${_s}" "recent" _at)
  if(_at GREATER_EQUAL 0)
    fail("settings store ${store} still holds recent files")
  endif()
endforeach()

if(_failures)
  message(FATAL_ERROR "self-test variant ${VARIANT}:${_failures}\n--- exit code ${rc}\n--- standard error:\n${stderr}")
endif()
message(STATUS "self-test variant ${VARIANT}: as expected")
