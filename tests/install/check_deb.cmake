# Makes the Debian package of the build in a folder of its own and checks its files, the
# dependencies dpkg-shlibdeps found, the fonts it recommends, and lintian's judgement: no error.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE log
                ERROR_VARIABLE log)
file(GLOB package ${OUT}/dunmere-unzip_*.deb)
if(NOT status EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${log}")
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${package} Depends OUTPUT_VARIABLE depends)
foreach(library libqt6widgets6 libqt6dbus6 libqt6svg6 libicu libminizip1 zlib1g libisal)
    string(FIND "${depends}" "${library}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not depend on ${library}: ${depends}")
    endif()
endforeach()

# Chinese characters show only with a font that has them; a system without one gets one.
execute_process(COMMAND ${DPKG_DEB} -f ${package} Recommends OUTPUT_VARIABLE recommends)
foreach(wanted "fonts-noto-cjk | fonts-wqy-microhei" "qt6-translations-l10n")
    string(FIND "${recommends}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not recommend ${wanted}: ${recommends}")
    endif()
endforeach()

if(NOT LINTIAN)
    message(FATAL_ERROR "lintian is not installed (scripts/test.sh installs it)")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error --no-tag-display-limit ${package}
                RESULT_VARIABLE status OUTPUT_VARIABLE judged ERROR_VARIABLE judged)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian finds errors in the package:\n${judged}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${package} OUTPUT_VARIABLE contents)
foreach(file ./usr/bin/dunmere-unzip ./usr/bin/cesetup
             ./usr/share/applications/org.dunmere.unzip.desktop
             ./usr/share/icons/hicolor/scalable/apps/org.dunmere.unzip.svg
             ./usr/share/metainfo/org.dunmere.unzip.metainfo.xml
             ./usr/share/man/man1/dunmere-unzip.1.gz
             ./usr/share/man/man1/cesetup.1.gz
             ./usr/share/doc/dunmere-unzip/copyright
             ./usr/share/doc/dunmere-unzip/changelog.Debian.gz)
    string(FIND "${contents}" " ${file}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package holds no ${file}:\n${contents}")
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
