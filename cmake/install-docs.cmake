# What a desktop system expects beside the programs: the manual pages, the bash
# completion of the tool, the AppStream data for software centres, and, for the
# Debian package, the copyright file and the changelog (in the package's
# folder, /usr/share/doc/skrivolt). Manual pages and the
# changelog are compressed as Debian wants them (gzip -9n: no name, no time, so
# every build gives the same bytes).
include(GNUInstallDirs)
find_program(SKRIVOLT_GZIP gzip REQUIRED)

# Where software centres find the project; the AppStream data and its
# screenshot point there.
set(SKRIVOLT_HOMEPAGE "https://skrivolt.invalid" CACHE STRING "The project's home page")
set(SKRIVOLT_APP_ID "invalid.skrivolt.Skrivolt" CACHE STRING
    "The AppStream component id (reverse DNS of the home page)")

set(docs ${PROJECT_BINARY_DIR}/docs)
set(gzipped)
# Configures `source` (its @VARIABLES@) to docs/`name` and compresses it to docs/`name`.gz.
function(skrivolt_gzip source name)
    configure_file(${source} ${docs}/${name} @ONLY)
    add_custom_command(
        OUTPUT ${docs}/${name}.gz
        COMMAND ${SKRIVOLT_GZIP} -9nkf ${docs}/${name}
        DEPENDS ${docs}/${name}
        VERBATIM)
    set(gzipped ${gzipped} ${docs}/${name}.gz PARENT_SCOPE)
endfunction()

skrivolt_gzip(${PROJECT_SOURCE_DIR}/docs/man/skrivolt-gxt.1 skrivolt-gxt.1)
install(FILES ${docs}/skrivolt-gxt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/skrivolt-gxt
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(SKRIVOLT_BUILD_UI)
    skrivolt_gzip(${PROJECT_SOURCE_DIR}/docs/man/skrivolt.1 skrivolt.1)
    install(FILES ${docs}/skrivolt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    configure_file(${PROJECT_SOURCE_DIR}/ui/app/skrivolt.metainfo.xml
        ${docs}/${SKRIVOLT_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${docs}/${SKRIVOLT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
skrivolt_gzip(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in changelog)
install(FILES ${docs}/changelog.gz ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skrivolt)
add_custom_target(skrivolt_docs ALL DEPENDS ${gzipped})
