# Installs into a scratch DESTDIR, checks that every file lands in its place, validates the desktop
# entry and the AppStream metainfo, and runs the installed program's --version.
foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
    if(NOT ${tool})
        message(FATAL_ERROR "${tool} is missing: install desktop-file-utils and appstream (tools/setup.sh test)")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{DESTDIR} ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr --strip
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "install failed:\n${out}")
endif()
set(root ${WORK_DIR}/usr)

# The charts module where the installed program looks for it.
foreach(file ${BINDIR}/mera-recorder
             ${BINDIR}/${MODULES_FROM_BINDIR}/libmera-charts.so
             ${DATADIR}/mera-recorder/MERADb.mdb
             ${DATADIR}/mera-recorder/mera-recorder.ini
             ${DATADIR}/mera-recorder/abbreviations.tsv
             ${DATADIR}/mera-recorder/sensitive-species.tsv
             ${DATADIR}/applications/${APP_ID}.desktop
             ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
             ${DATADIR}/icons/hicolor/scalable/apps/mera-recorder.svg
             ${DATADIR}/icons/hicolor/48x48/apps/mera-recorder.png
             ${DATADIR}/man/man1/mera-recorder.1.gz
             ${DATADIR}/doc/mera-recorder/copyright
             ${DATADIR}/doc/mera-recorder/changelog.gz
             ${DATADIR}/mime/packages/mera-recorder.xml)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/${DATADIR}/applications/${APP_ID}.desktop
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop entry:\n${out}")
endif()
# Every screenshot the metainfo names is in the package.
file(READ ${root}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml metainfo)
string(REGEX MATCHALL "<image>[^<]*/[^/<]+</image>" images "${metainfo}")
if(NOT images)
    message(FATAL_ERROR "the metainfo names no screenshot")
endif()
foreach(image ${images})
    string(REGEX REPLACE "<image>[^<]*/([^/<]+)</image>" "\\1" name "${image}")
    if(NOT EXISTS ${root}/${DATADIR}/mera-recorder/screenshots/${name})
        message(FATAL_ERROR "screenshot not installed: ${name}")
    endif()
endforeach()
# The month files' type: the desktop entry opens it, and the type file names it.
file(READ ${root}/${DATADIR}/applications/${APP_ID}.desktop desktop)
if(NOT desktop MATCHES "MimeType=application/x-mera-month-records;" OR NOT desktop MATCHES "Exec=mera-recorder %f")
    message(FATAL_ERROR "the desktop entry does not open month files:\n${desktop}")
endif()
file(READ ${root}/${DATADIR}/mime/packages/mera-recorder.xml mime)
if(NOT mime MATCHES "type=\"application/x-mera-month-records\"")
    message(FATAL_ERROR "the month files' type is not registered")
endif()
execute_process(COMMAND gzip -t ${root}/${DATADIR}/man/man1/mera-recorder.1.gz
                        ${root}/${DATADIR}/doc/mera-recorder/changelog.gz
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "compressed documentation:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${root}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "metainfo:\n${out}")
endif()

execute_process(COMMAND ${root}/${BINDIR}/mera-recorder --version
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 0 OR NOT out STREQUAL "MERA Recorder ${VERSION}\n")
    message(FATAL_ERROR "installed --version ended with ${code}: '${out}' '${err}'")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
