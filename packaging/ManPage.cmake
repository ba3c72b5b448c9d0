# Writes a gzip-compressed manual page from a program's --help, run as
#   cmake -DPROGRAM=... -DNAME=... -DSECTION=... -DVERSION=... -DINCLUDE=...
#         [-DSUBCOMMANDS=a;b] -DHELP2MAN=... -DGZIP=... -DOUTPUT=page.N.gz -P ManPage.cmake
# Each subcommand's own --help becomes a subsection of COMMANDS, so the page
# documents every option the program takes.
foreach(var PROGRAM NAME SECTION VERSION INCLUDE HELP2MAN GZIP OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=")
  endif()
endforeach()

get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
get_filename_component(program_name "${PROGRAM}" NAME)
set(page "${out_dir}/${program_name}.${SECTION}")
set(includes --include "${INCLUDE}")

if(SUBCOMMANDS)
  set(commands "[COMMANDS]\n")
  foreach(sub IN LISTS SUBCOMMANDS)
    execute_process(COMMAND "${PROGRAM}" ${sub} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${program_name} ${sub} --help failed (${rc})")
    endif()
    # As preformatted roff: backslashes escaped, no line read as a request,
    # and the program's path in its usage line reduced to its name.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REPLACE "-" "\\-" help "${help}")
    string(REGEX REPLACE "Usage: [^ \n]*/" "Usage: " help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND commands ".SS ${sub}\n.nf\n${help}.fi\n")
  endforeach()
  file(WRITE "${out_dir}/${program_name}-commands.h2m" "${commands}")
  list(APPEND includes --include "${out_dir}/${program_name}-commands.h2m")
endif()

execute_process(
  COMMAND "${HELP2MAN}" --no-info --section "${SECTION}" --name "${NAME}"
          --version-string "${VERSION}" ${includes} --output "${page}" "${PROGRAM}"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${program_name} (${rc}): ${err}")
endif()
# gzip -n: no name or time stamp in the header, so the page is the same on every build.
execute_process(COMMAND "${GZIP}" -9nf "${page}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}")
endif()
