# The lunisolar calendar's month and solar-term tables are computed at build time by
# tools/lunargen (docs/calendar.md) and compiled into game_data: no table is committed. The
# tool checks its astronomy against published values first and writes nothing when a check
# fails, which stops the build. The tool's target is defined later (tools/ is added after
# src/game); CMake resolves the name when it generates the build.
set(DALBRIX_LUNAR_TABLES ${CMAKE_CURRENT_BINARY_DIR}/generated/LunarTables.cpp)
add_custom_command(
  OUTPUT ${DALBRIX_LUNAR_TABLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND lunargen ${DALBRIX_LUNAR_TABLES}
  DEPENDS lunargen
  COMMENT "Computing the lunisolar calendar tables"
  VERBATIM)
target_sources(game_data PRIVATE ${DALBRIX_LUNAR_TABLES})
