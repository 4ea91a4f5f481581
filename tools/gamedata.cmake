# Runs the data generator whenever it or its sources change; cmake/GameData.cmake
# stages its output and replaces the game folder's data with it.
file(GLOB_RECURSE data_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data-src/*)
# The list of source names: a removed or renamed source changes it (the glob
# above re-runs the configuration), which runs the generator again.
list(JOIN data_src "\n" data_src_names)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/gamedata.sources CONTENT "${data_src_names}\n")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/game_data.stamp
  COMMAND ${CMAKE_COMMAND} -DMKDATA=$<TARGET_FILE:mkdata> -DSOURCE=${CMAKE_SOURCE_DIR}/data-src
          -DSTAGING=${TAMAREL_DATA_STAGING} -DGAME_DIR=${TAMAREL_GAME_DIR}
          -DMANIFEST=${CMAKE_BINARY_DIR}/gamedata.files
          -DREVIEW=${CMAKE_BINARY_DIR}/contact -P ${CMAKE_SOURCE_DIR}/cmake/GameData.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contact
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/contact_sheet.sh $<TARGET_FILE:clipview> ${TAMAREL_DATA_STAGING}
          ${CMAKE_BINARY_DIR}/contact/clips.png
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/game_data.stamp
  DEPENDS mkdata clipview ${data_src} ${CMAKE_BINARY_DIR}/gamedata.sources
          ${CMAKE_SOURCE_DIR}/cmake/GameData.cmake ${CMAKE_CURRENT_SOURCE_DIR}/contact_sheet.sh
  COMMENT "Generating the game data"
  VERBATIM)
add_custom_target(game_data DEPENDS ${CMAKE_BINARY_DIR}/game_data.stamp)
