# The programs' own files and how the suite installs.
#
# Every program finds its data folder at ../share/omr beside its own folder (platform/DataFolder.h):
# build/share/omr in the build tree (filled here from the source tree), PREFIX/share/omr when
# installed. The engine component and the shared message library go into a private library folder,
# lib/omr, found through the RPATH relative to each executable.

include(GNUInstallDirs)

set(OMR_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/omr)
set(OMR_LIB_SUBDIR lib/omr)  # the RPATH of the top-level CMakeLists names it
set(OMR_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/share/omr)

file(GLOB OMR_SAMPLE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*)
foreach(sample IN LISTS OMR_SAMPLE_FILES)
  get_filename_component(name ${sample} NAME)
  configure_file(${sample} ${OMR_BUILD_DATA_DIR}/samples/${name} COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/tools/imagemagick/type.xml ${OMR_BUILD_DATA_DIR}/imagemagick/type.xml COPYONLY)

# Programs and their desktop entries (a program without an entry is a command-line tool).
set(OMR_PROGRAMS omrex omrex-cli tavrin-read regsvr sheetgen)
foreach(program sheetwright capturex)
  if(TARGET ${program})
    list(APPEND OMR_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${OMR_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tavrincom omr_messages omrtwain omrtwain_dialog LIBRARY DESTINATION ${OMR_LIB_SUBDIR})
set_target_properties(tavrincom PROPERTIES INSTALL_RPATH "$ORIGIN")

install(FILES ${OMR_SAMPLE_FILES} DESTINATION ${OMR_DATA_SUBDIR}/samples)
install(FILES ${PROJECT_SOURCE_DIR}/tools/imagemagick/type.xml DESTINATION ${OMR_DATA_SUBDIR}/imagemagick)
install(FILES ${PROJECT_SOURCE_DIR}/data/omr.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(program omrex sheetwright capturex)
  if(TARGET ${program} AND EXISTS ${PROJECT_SOURCE_DIR}/data/${program}.desktop)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
endforeach()

# The engine registered in the installed tree's system-wide store, with the installed programs
# themselves, as an installer would (relative paths: the tree works at any prefix).
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  execute_process(COMMAND "${root}/bin/regsvr" --system "${root}/lib/omr/libtavrincom.so"
                  RESULT_VARIABLE registered OUTPUT_QUIET)
  if(NOT registered EQUAL 0)
    message(FATAL_ERROR "the engine could not be registered in ${root}")
  endif()
  file(REMOVE "${root}/share/omr/registry.lock")  # made by the write; every reader makes its own
]])

# The package's documentation: the copyright and the (compressed, reproducible) changelog.
execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README is the layout editor's support page: share/doc/omr beside the data folder.
configure_file(${PROJECT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/share/doc/omr/README.md COPYONLY)

# The installed tree used on its own, as a new user would (needs everything built).
if(OMR_TESTS)
  add_test(NAME install_staging COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install ${CMAKE_BINARY_DIR})
  set_tests_properties(install_staging PROPERTIES TIMEOUT 600)
endif()

# The Debian package: scripts/package. The runtime packages are the list scripts/setup installs.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/runtime-packages OMR_RUNTIME_PACKAGES REGEX "^[a-z0-9]")
list(JOIN OMR_RUNTIME_PACKAGES ", " OMR_RUNTIME_DEPENDS)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME omr)
set(CPACK_PACKAGE_VENDOR "omr")
set(CPACK_PACKAGE_CONTACT "omr developers <omr-developers@omr.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mark-sheet reading suite: reader, layout editor and scanning")
set(CPACK_PACKAGE_DESCRIPTION "Reads scanned bubble answer sheets, scores them against an answer key,\nsaves CSV files for a Japanese spreadsheet and makes marked-up return images.\nIncludes the layout editor and the scanner capture tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${OMR_RUNTIME_DEPENDS}")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
