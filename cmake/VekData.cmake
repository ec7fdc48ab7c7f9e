# The databases ship as SQL text and are built into SQLite files in the
# program folder.
find_program(VEK_SQLITE3 sqlite3 REQUIRED)

function(vek_add_database target sql_file db_name)
  set(db_file ${VEK_BIN_DIR}/${db_name})
  add_custom_command(OUTPUT ${db_file}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${db_file}.tmp
    COMMAND ${VEK_SQLITE3} -bail ${db_file}.tmp ".read ${sql_file}"
    COMMAND ${CMAKE_COMMAND} -E rename ${db_file}.tmp ${db_file}
    DEPENDS ${sql_file}
    COMMENT "Building ${db_name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${db_file})
endfunction()
