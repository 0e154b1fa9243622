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

foreach(file ${BINDIR}/mera-recorder
             ${DATADIR}/mera-recorder/MERADb.mdb
             ${DATADIR}/mera-recorder/mera-recorder.ini
             ${DATADIR}/mera-recorder/abbreviations.tsv
             ${DATADIR}/mera-recorder/sensitive-species.tsv
             ${DATADIR}/applications/${APP_ID}.desktop
             ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
             ${DATADIR}/icons/hicolor/scalable/apps/mera-recorder.svg
             ${DATADIR}/icons/hicolor/48x48/apps/mera-recorder.png)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/${DATADIR}/applications/${APP_ID}.desktop
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop entry:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${root}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml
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
