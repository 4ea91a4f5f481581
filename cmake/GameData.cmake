# Generates the game data and puts it into the game folder (cmake -P script).
#
# The generator writes into an empty staging folder, so its output is exactly
# what the sources make today. The staged files then replace the game folder's
# data: changed files are copied, files that an earlier run wrote and this one
# did not (a removed or renamed source) are deleted. Only files listed in the
# manifest of the last run are ever deleted, so the program and the player's
# files (options and scores, the saved game, own layouts) stay untouched.
#
# Variables: MKDATA (the generator), SOURCE (data-src), STAGING, GAME_DIR,
# MANIFEST (the list of files the last run put into GAME_DIR); REVIEW (optional:
# the folder for the review pictures).
cmake_minimum_required(VERSION 3.22)

foreach(v MKDATA SOURCE STAGING GAME_DIR MANIFEST)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "GameData.cmake: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${STAGING}")
file(MAKE_DIRECTORY "${STAGING}")
set(review_arg)
if(DEFINED REVIEW)
  set(review_arg "--review=${REVIEW}")
endif()
execute_process(COMMAND "${MKDATA}" "${STAGING}" "${SOURCE}" ${review_arg} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "GameData.cmake: the data generator failed (${rc}); the game folder is unchanged")
endif()

file(GLOB_RECURSE entries RELATIVE "${STAGING}" LIST_DIRECTORIES true "${STAGING}/*")
file(GLOB_RECURSE files RELATIVE "${STAGING}" LIST_DIRECTORIES false "${STAGING}/*")
set(dirs ${entries})
if(files)
  list(REMOVE_ITEM dirs ${files})
endif()
list(SORT files)

set(old)
if(EXISTS "${MANIFEST}")
  file(STRINGS "${MANIFEST}" old)
endif()
foreach(f IN LISTS old)
  if(NOT f IN_LIST files)
    file(REMOVE "${GAME_DIR}/${f}")
    # Folders that only held stale data go too; folders the staging holds stay.
    get_filename_component(d "${f}" DIRECTORY)
    while(d AND NOT d IN_LIST dirs AND IS_DIRECTORY "${GAME_DIR}/${d}")
      file(GLOB left LIST_DIRECTORIES true "${GAME_DIR}/${d}/*" "${GAME_DIR}/${d}/.*")
      if(left)
        break()
      endif()
      file(REMOVE_RECURSE "${GAME_DIR}/${d}")
      get_filename_component(d "${d}" DIRECTORY)
    endwhile()
  endif()
endforeach()

file(MAKE_DIRECTORY "${GAME_DIR}")
foreach(d IN LISTS dirs)
  file(MAKE_DIRECTORY "${GAME_DIR}/${d}")
endforeach()
foreach(f IN LISTS files)
  file(COPY_FILE "${STAGING}/${f}" "${GAME_DIR}/${f}" ONLY_IF_DIFFERENT)
endforeach()
list(JOIN files "\n" text)
file(WRITE "${MANIFEST}.tmp" "${text}\n")
file(RENAME "${MANIFEST}.tmp" "${MANIFEST}")
