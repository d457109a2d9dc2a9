# Installs the build into a fresh staging folder and checks what lands where, what the desktop
# entry says about ZIP files, and that the installed program runs.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    bin/dunmere-unzip
    bin/cesetup
    share/applications/org.dunmere.unzip.desktop
    share/icons/hicolor/scalable/apps/org.dunmere.unzip.svg
    share/metainfo/org.dunmere.unzip.metainfo.xml
    share/man/man1/dunmere-unzip.1)
file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
set(sorted ${expected})
list(SORT sorted)
if(NOT installed STREQUAL sorted)
    message(FATAL_ERROR "installed: ${installed}\nexpected: ${sorted}")
endif()

file(READ ${STAGE}/share/applications/org.dunmere.unzip.desktop entry)
foreach(line "MimeType=application/zip;application/x-zip-compressed;"
             "Exec=dunmere-unzip %f" "Icon=org.dunmere.unzip")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry has no line \"${line}\"")
    endif()
endforeach()
file(READ ${STAGE}/share/icons/hicolor/scalable/apps/org.dunmere.unzip.svg icon)
if(NOT icon MATCHES "<svg ")
    message(FATAL_ERROR "the icon is not an SVG picture")
endif()

execute_process(COMMAND ${STAGE}/bin/dunmere-unzip --version
                RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT printed STREQUAL "dunmere-unzip ${VERSION}\n")
    message(FATAL_ERROR "the installed program said \"${printed}\" (status ${status})")
endif()
file(REMOVE_RECURSE ${STAGE})
