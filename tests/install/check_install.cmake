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
    share/man/man1/dunmere-unzip.1.gz
    share/man/man1/cesetup.1.gz
    share/doc/dunmere-unzip/copyright
    share/doc/dunmere-unzip/changelog.Debian.gz)
file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
set(sorted ${expected})
list(SORT sorted)
if(NOT installed STREQUAL sorted)
    message(FATAL_ERROR "installed: ${installed}\nexpected: ${sorted}")
endif()

file(READ ${STAGE}/share/applications/org.dunmere.unzip.desktop entry)
foreach(line "MimeType=application/zip;application/x-zip-compressed;"
             "Exec=dunmere-unzip %f" "Icon=org.dunmere.unzip" "StartupWMClass=dunmere-unzip")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry has no line \"${line}\"")
    endif()
endforeach()
file(READ ${STAGE}/share/icons/hicolor/scalable/apps/org.dunmere.unzip.svg icon)
if(NOT icon MATCHES "<svg ")
    message(FATAL_ERROR "the icon is not an SVG picture")
endif()

# --version and --help on a console with no window system at all.
foreach(option --version --help)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM ${STAGE}/bin/dunmere-unzip ${option}
                    RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE complained)
    if(option STREQUAL "--version")
        set(wanted "^dunmere-unzip ${VERSION}\n$")
    else()
        set(wanted "^Usage: ")
    endif()
    if(NOT status EQUAL 0 OR NOT printed MATCHES "${wanted}")
        message(FATAL_ERROR "the installed program's ${option} without a display said "
                            "\"${printed}\" \"${complained}\" (status ${status})")
    endif()
endforeach()

# The manual pages are compressed, and read back as the pages they were.
foreach(page dunmere-unzip cesetup)
    execute_process(COMMAND gzip -dc ${STAGE}/share/man/man1/${page}.1.gz
                    RESULT_VARIABLE status OUTPUT_VARIABLE text)
    if(NOT status EQUAL 0 OR NOT text MATCHES "^\\.TH ")
        message(FATAL_ERROR "${page}.1.gz is not a compressed manual page")
    endif()
endforeach()
file(REMOVE_RECURSE ${STAGE})
