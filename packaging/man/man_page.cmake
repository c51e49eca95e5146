# Makes the man page of one program from its --help and --version with help2man, adds the
# sections of the include files and, for a program with commands, a COMMANDS section made from
# each command's --help, and installs the page gzipped to man1. It runs in the install step
# (cmake --install, cpack), so that building and testing never wait for it; `cmake -P` runs it
# alone.
#
# Set before: SERVOTUNE_HELP2MAN, SERVOTUNE_MAN_PROGRAM (the built program), SERVOTUNE_MAN_NAME
# (the one line of the page's NAME section), SERVOTUNE_MAN_INCLUDES (help2man include files),
# SERVOTUNE_MAN_COMMANDS (servotune-man-commands, or empty for a program without commands),
# SERVOTUNE_MAN_WORKDIR (a scratch folder) and SERVOTUNE_MAN_FOLDER (where the page goes, under
# DESTDIR).

function(run_or_fail what)
  execute_process(${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed: ${result} ${error}")
  endif()
endfunction()

# The names listed under "Subcommands:" in the program's --help.
function(listed_commands program out)
  execute_process(COMMAND "${program}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
  string(FIND "${help}" "\nSubcommands:\n" start)
  if(NOT result EQUAL 0 OR start EQUAL -1)
    message(FATAL_ERROR "${program} --help lists no commands")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${help}" ${start} -1 listed)
  string(FIND "${listed}" "\n\n" end)
  string(SUBSTRING "${listed}" 0 ${end} listed)
  # A command's line starts with two spaces; a description carried to the next line with more.
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${listed}")
  list(TRANSFORM names STRIP)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

get_filename_component(program "${SERVOTUNE_MAN_PROGRAM}" NAME)
set(folder "$ENV{DESTDIR}${SERVOTUNE_MAN_FOLDER}")
set(page "${folder}/${program}.1")
message(STATUS "Installing: ${page}.gz")
file(MAKE_DIRECTORY "${folder}" "${SERVOTUNE_MAN_WORKDIR}")

set(includes)
foreach(include IN LISTS SERVOTUNE_MAN_INCLUDES)
  list(APPEND includes --include "${include}")
endforeach()
if(SERVOTUNE_MAN_COMMANDS)
  listed_commands("${SERVOTUNE_MAN_PROGRAM}" commands)
  set(helps)
  foreach(command IN LISTS commands)
    set(help "${SERVOTUNE_MAN_WORKDIR}/${program}-${command}.txt")
    run_or_fail("${program} ${command} --help"
                COMMAND "${SERVOTUNE_MAN_PROGRAM}" ${command} --help OUTPUT_FILE "${help}")
    list(APPEND helps "${help}")
  endforeach()
  set(commands_include "${SERVOTUNE_MAN_WORKDIR}/${program}-commands.h2m")
  run_or_fail("${SERVOTUNE_MAN_COMMANDS}"
              COMMAND "${SERVOTUNE_MAN_COMMANDS}" "${program}" ${helps}
              OUTPUT_FILE "${commands_include}")
  list(APPEND includes --include "${commands_include}")
endif()

# The window's program reads its command line before it needs a display.
run_or_fail("help2man for ${program}"
            COMMAND "${SERVOTUNE_HELP2MAN}" --no-info --name "${SERVOTUNE_MAN_NAME}" ${includes}
                    --output "${page}" "${SERVOTUNE_MAN_PROGRAM}")
run_or_fail("gzip ${page}" COMMAND gzip -9nf "${page}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${page}.gz")
