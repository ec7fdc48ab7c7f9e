# The databases ship as SQL text and are built into SQLite files in the
# program folder. Each file carries a stamp of its SQL text (user_version), so
# that the per-user copy of a database can tell that the program ships a
# different one.
find_program(VEK_SQLITE3 sqlite3 REQUIRED)

function(vek_add_database target sql_file db_name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sql_file})
  file(SHA1 ${sql_file} sql_hash)
  string(SUBSTRING ${sql_hash} 0 7 stamp_hex)
  math(EXPR stamp "0x${stamp_hex}")
  set(db_file ${VEK_BIN_DIR}/${db_name})
  add_custom_command(OUTPUT ${db_file}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${db_file}.tmp
    COMMAND ${VEK_SQLITE3} -bail ${db_file}.tmp ".read '${sql_file}'" "PRAGMA user_version = ${stamp};"
    COMMAND ${CMAKE_COMMAND} -E rename ${db_file}.tmp ${db_file}
    DEPENDS ${sql_file}
    COMMENT "Building ${db_name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${db_file})
  install(FILES ${db_file} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
