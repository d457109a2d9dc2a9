# Runs one end-to-end script: cmake -DDRIVER=... -DFIXTURE_TOOL=... -DSCRIPT=... -DEXPECTED=...
# -DWORK=... -DSAMPLES=... -P run_script.cmake
#
# WORK is emptied and filled afresh: fixtures/ (written by the fixture tool), out/ (an empty
# folder to extract into), program/ (the driver's --program-path is program/dunmere-unzip, so
# the workspace's device path is program\Temp), cache/ (the private cache folder, where the
# program makes the workspace's host folder), mydocs/ (\My Documents), card/ (the one storage
# card, "Storage Card"), registry/ and config/. The settings point there and nowhere else, so a
# run never sees the user's folders and two scripts never share one.
#
# Placeholders, replaced in the script and in the expected transcript:
#   @WORK@ @FIXTURES@ @OUT@ @WORKSPACE@ @MYDOCS@ @CARD@ @SAMPLES@   host paths
#   the same names ending in _DEVICE@ (for example @OUT_DEVICE@)    their device paths as the
#                                                                   transcript writes them
# The expected transcript ends with a line "[exit N]", the driver's exit status. NAME.trace
# beside every script is the standard error it must add under DUNMERE_TRACE=1 (see below).

foreach(var DRIVER FIXTURE_TOOL SCRIPT EXPECTED WORK_ROOT WORK SAMPLES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_script.cmake needs -D${var}=...")
    endif()
endforeach()

set(FIXTURES "${WORK}/fixtures")
set(OUT "${WORK}/out")
set(WORKSPACE "${WORK}/cache/dunmere-unzip/Temp")
set(MYDOCS "${WORK}/mydocs")
set(CARD "${WORK}/card")

# The work root lies in a shared folder such as /tmp: it is used only as a real folder of ours
# that no one else may enter, so that nothing planted there can take what the tests write or
# delete somewhere else.
function(claim_work_root)
    if(IS_SYMLINK "${WORK_ROOT}")
        message(FATAL_ERROR "${WORK_ROOT} is a link; remove it or set DUNMERE_E2E_WORK_DIR")
    endif()
    file(MAKE_DIRECTORY "${WORK_ROOT}")
    file(CHMOD "${WORK_ROOT}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    execute_process(COMMAND stat -c "%u %a %F" "${WORK_ROOT}" OUTPUT_VARIABLE found
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT found STREQUAL "${uid} 700 directory")
        message(FATAL_ERROR "${WORK_ROOT} is not a private folder of this user (${found}); "
            "remove it or set DUNMERE_E2E_WORK_DIR")
    endif()
endfunction()
claim_work_root()

# Empties WORK and fills it afresh, so that every run of the script starts from the same folders.
function(prepare_work)
    file(REMOVE_RECURSE "${WORK}")
    foreach(dir "${FIXTURES}" "${OUT}" "${WORK}/program" "${WORK}/cache" "${MYDOCS}" "${CARD}"
            "${WORK}/registry" "${WORK}/config")
        file(MAKE_DIRECTORY "${dir}")
    endforeach()
    execute_process(COMMAND "${FIXTURE_TOOL}" "${FIXTURES}" RESULT_VARIABLE fixture_status)
    if(NOT fixture_status EQUAL 0)
        message(FATAL_ERROR "the fixture tool failed: ${fixture_status}")
    endif()
endfunction()

# The device path of a host path under WORK as the transcript writes it: '/' becomes '\', and
# the transcript doubles every backslash. The work folder lies outside the
# documents folder and the card, so no overlay renames it.
function(transcript_device_path host out_var)
    string(REPLACE "/" "\\\\" device "${host}")
    set(${out_var} "${device}" PARENT_SCOPE)
endfunction()

function(substitute text out_var)
    foreach(name WORK FIXTURES OUT WORKSPACE MYDOCS CARD SAMPLES)
        if(name MATCHES "^WORKSPACE$")
            # The workspace's device path is the one beside the program, whatever folder it
            # leads to.
            transcript_device_path("${WORK}/program/Temp" device)
        else()
            transcript_device_path("${${name}}" device)
        endif()
        string(REPLACE "@${name}_DEVICE@" "${device}" text "${text}")
        string(REPLACE "@${name}@" "${${name}}" text "${text}")
    endforeach()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${SCRIPT}" script_text)
substitute("${script_text}" script_text)
get_filename_component(script_name "${SCRIPT}" NAME)
set(run_script "${WORK}/${script_name}")

file(READ "${EXPECTED}" expected)
substitute("${expected}" expected)

# The settings of the program, all inside WORK; the ANSI code page is the default one.
unset(ENV{DUNMERE_ACP})
set(ENV{DUNMERE_MY_DOCUMENTS} "${MYDOCS}")
set(ENV{DUNMERE_STORAGE_CARDS} "Storage Card=${CARD}")
set(ENV{DUNMERE_REGISTRY_DIR} "${WORK}/registry")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
# The transcripts are in English, the program's source language, whatever the runner's is.
unset(ENV{LANGUAGE})
unset(ENV{LC_ALL})
set(ENV{LC_MESSAGES} "C")
set(ENV{XDG_CACHE_HOME} "${WORK}/cache")
set(ENV{XDG_DATA_HOME} "${WORK}/data")

# A script may point settings elsewhere with NAME.settings beside it: one NAME=VALUE a line,
# placeholders allowed, for example a documents folder with folders in it.
get_filename_component(script_dir "${SCRIPT}" DIRECTORY)
get_filename_component(script_base "${SCRIPT}" NAME_WLE)
if(EXISTS "${script_dir}/${script_base}.settings")
    # Semicolons belong to the values (DUNMERE_STORAGE_CARDS), not to a CMake list.
    file(READ "${script_dir}/${script_base}.settings" setting_text)
    string(REPLACE ";" "\\;" setting_text "${setting_text}")
    string(REPLACE "\n" ";" setting_lines "${setting_text}")
    foreach(setting_line IN LISTS setting_lines)
        if(setting_line MATCHES "^([A-Z_]+)=(.*)$")
            set(setting_name "${CMAKE_MATCH_1}")
            substitute("${CMAKE_MATCH_2}" setting_value)
            set(ENV{${setting_name}} "${setting_value}")
        endif()
    endforeach()
endif()

# A script may have NAME.filesize beside it: the driver then runs under that file size limit,
# in the shell's blocks of `ulimit -f`.
if(EXISTS "${script_dir}/${script_base}.filesize")
    file(STRINGS "${script_dir}/${script_base}.filesize" file_size_blocks LIMIT_COUNT 1
         REGEX "^[0-9]+$")
endif()

# One run of the script in a fresh WORK, DUNMERE_TRACE set to `trace` (empty: unset). Gives the
# transcript with its "[exit N]" line, and standard error.
function(run_driver trace transcript_var stderr_var)
    prepare_work()
    file(WRITE "${run_script}" "${script_text}")
    if(trace STREQUAL "")
        unset(ENV{DUNMERE_TRACE})
    else()
        set(ENV{DUNMERE_TRACE} "${trace}")
    endif()
    set(command "${DRIVER}" --program-path "${WORK}/program/dunmere-unzip" "${run_script}")
    if(DEFINED file_size_blocks)
        # A full disk as a real short write: writes past the limit fail with EFBIG, SIGXFSZ
        # ignored (an ignored signal stays ignored across exec) so that they return short. No ';'
        # in the shell's words: it would split the CMake list.
        set(command sh -c "trap '' XFSZ && ulimit -f ${file_size_blocks} && exec \"$0\" \"$@\""
                    ${command})
    endif()
    execute_process(
        COMMAND ${command}
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE run_transcript
        ERROR_VARIABLE run_stderr
        RESULT_VARIABLE status)
    string(APPEND run_transcript "[exit ${status}]\n")
    set(${transcript_var} "${run_transcript}" PARENT_SCOPE)
    set(${stderr_var} "${run_stderr}" PARENT_SCOPE)
endfunction()

# Fails unless the files `expected` and `actual` (in WORK) hold the same text, saying `what` and
# showing their unified diff.
function(require_same expected actual what)
    file(READ "${WORK}/${expected}" expected_text)
    file(READ "${WORK}/${actual}" actual_text)
    if(NOT actual_text STREQUAL expected_text)
        execute_process(COMMAND diff -u "${WORK}/${expected}" "${WORK}/${actual}"
                        OUTPUT_VARIABLE difference)
        message(FATAL_ERROR "${script_name}: ${what}\n${difference}")
    endif()
endfunction()

# The lines of `text` as a list, with ';', '[' and ']' kept out of CMake's list syntax.
function(split_lines text out_var)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    # A last line without its newline is a line too.
    string(REGEX MATCHALL "[^\n]*\n|[^\n]+$" lines "${text}")
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# Every script runs twice: once with DUNMERE_TRACE=1 and once without. The first run's standard
# error must be the second's with the lines of NAME.trace (placeholders allowed), one line per
# failure that showed a box, in their order among them: the trace adds those lines and not one
# byte more (the Qt platform's own warnings come either way). Both transcripts must be the
# expected one, so the trace changes no box and no other line.
set(trace_file "${script_dir}/${script_base}.trace")
# Every script has one (empty when it shows no failure), so that no script skips the check.
if(NOT EXISTS "${trace_file}")
    message(FATAL_ERROR "${script_name}: ${script_base}.trace is missing beside it; an empty one "
                        "says that DUNMERE_TRACE=1 adds nothing")
endif()
run_driver(1 traced_transcript traced_stderr)

run_driver("" transcript driver_stderr)
file(WRITE "${WORK}/transcript.txt" "${transcript}")
file(WRITE "${WORK}/expected.txt" "${expected}")

# Kept in WORK, where the secrets check below reads it too: a trace line must never hold
# what was typed into the program.
file(WRITE "${WORK}/traced_transcript.txt" "${traced_transcript}")
file(WRITE "${WORK}/traced_stderr.txt" "${traced_stderr}")
file(READ "${trace_file}" expected_trace)
substitute("${expected_trace}" expected_trace)
# The traced lines that are not the next expected trace line must be the untraced run's.
split_lines("${traced_stderr}" traced_lines)
split_lines("${expected_trace}" wanted_lines)
set(found_trace "")
set(rest "")
foreach(line IN LISTS traced_lines)
    list(LENGTH wanted_lines left)
    if(left GREATER 0)
        list(GET wanted_lines 0 next)
        if(line STREQUAL next)
            list(REMOVE_AT wanted_lines 0)
            string(APPEND found_trace "${line}")
            continue()
        endif()
    endif()
    string(APPEND rest "${line}")
endforeach()
split_lines("${driver_stderr}" plain_lines)
string(REPLACE ";" "" plain_joined "${plain_lines}")
file(WRITE "${WORK}/found_trace.txt" "${found_trace}")
file(WRITE "${WORK}/other_traced_stderr.txt" "${rest}")
file(WRITE "${WORK}/plain_stderr.txt" "${plain_joined}")
split_lines("${expected_trace}" all_wanted)
string(REPLACE ";" "" all_wanted_joined "${all_wanted}")
file(WRITE "${WORK}/expected_trace.txt" "${all_wanted_joined}")
require_same(expected_trace.txt found_trace.txt
             "standard error under DUNMERE_TRACE=1 lacks lines of ${trace_file}")
require_same(plain_stderr.txt other_traced_stderr.txt
             "DUNMERE_TRACE=1 wrote more to standard error than the lines of ${trace_file}")
require_same(transcript.txt traced_transcript.txt "DUNMERE_TRACE=1 changed the transcript")

# A script may name secrets with NAME.secrets beside it (hex lines; '#' lines are comments):
# typed into the program, they must be in no file that the run leaves in WORK (the registry
# hives, the workspace, the extracted files, the transcript), the script itself aside.
if(EXISTS "${script_dir}/${script_base}.secrets")
    file(STRINGS "${script_dir}/${script_base}.secrets" secrets REGEX "^[0-9a-f]+$")
    file(GLOB_RECURSE left_files LIST_DIRECTORIES false "${WORK}/*")
    foreach(left IN LISTS left_files)
        if(left STREQUAL run_script)
            continue()
        endif()
        file(READ "${left}" content HEX)
        foreach(secret IN LISTS secrets)
            string(FIND "${content}" "${secret}" found_at)
            if(NOT found_at EQUAL -1)
                message(FATAL_ERROR "${script_name}: ${left} holds the secret ${secret}")
            endif()
        endforeach()
    endforeach()
endif()

require_same(expected.txt transcript.txt
             "the transcript differs from ${EXPECTED}; standard error:\n${driver_stderr}")
