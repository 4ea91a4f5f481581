# Runs the data generator into the game folder whenever it or its sources change.
file(GLOB_RECURSE data_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data-src/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/game_data.stamp
  COMMAND mkdata ${TAMAREL_GAME_DIR} ${CMAKE_SOURCE_DIR}/data-src
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contact
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/contact_sheet.sh $<TARGET_FILE:clipview> ${TAMAREL_GAME_DIR}
          ${CMAKE_BINARY_DIR}/contact/clips.png
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/game_data.stamp
  DEPENDS mkdata clipview ${data_src} ${CMAKE_CURRENT_SOURCE_DIR}/contact_sheet.sh
  COMMENT "Generating the game data"
  VERBATIM)
add_custom_target(game_data DEPENDS ${CMAKE_BINARY_DIR}/game_data.stamp)
