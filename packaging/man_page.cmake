# Makes the man page of one installed program from its --help and --version with help2man and
# installs it gzipped to man1. It runs in the install step (cmake --install, cpack), so that
# building and testing never wait for it.
#
# Set before: SERVOTUNE_HELP2MAN, SERVOTUNE_MAN_PROGRAM (the built program), SERVOTUNE_MAN_NAME
# (the one line of the page's NAME section), SERVOTUNE_MANDIR (relative to the prefix).

get_filename_component(program "${SERVOTUNE_MAN_PROGRAM}" NAME)
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${SERVOTUNE_MANDIR}/man1")
set(page "${folder}/${program}.1")
message(STATUS "Installing: ${page}.gz")
file(MAKE_DIRECTORY "${folder}")
# The window's program reads its command line before it needs a display.
execute_process(
  COMMAND "${SERVOTUNE_HELP2MAN}" --no-info --name "${SERVOTUNE_MAN_NAME}" --output "${page}"
          "${SERVOTUNE_MAN_PROGRAM}"
  RESULT_VARIABLE result
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man could not make the man page of ${program}: ${error}")
endif()
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${page}")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${page}.gz")
