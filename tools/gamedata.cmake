# Runs the data generator into the game folder whenever it or its sources change.
file(GLOB_RECURSE data_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data-src/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/game_data.stamp
  COMMAND mkdata ${TAMAREL_GAME_DIR} ${CMAKE_SOURCE_DIR}/data-src
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/game_data.stamp
  DEPENDS mkdata ${data_src}
  COMMENT "Generating the game data"
  VERBATIM)
add_custom_target(game_data DEPENDS ${CMAKE_BINARY_DIR}/game_data.stamp)
