# cmake --install: the tool and its man page, the shared library (the KZPB7
# interface) with the GDI+ stand-in it draws through (libecc200_gdiplus.so and
# its <gdiplus.h>, in include/ecc200/gdiplus, outside Windows), the static core (the C++ API of <ecc200/ecc200.h>, which the
# shared library does not export), the public headers as <ecc200/...>, a
# CMake package (find_package(ecc200): ecc200::ecc200, ecc200::ecc200_core)
# and pkg-config files (ecc200, ecc200-core), the NOTICE and the licence of
# the GS1 dictionary data in share/doc/ecc200.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ECC200_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ecc200)

target_include_directories(ecc200_core INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

set(ECC200_INSTALLED ecc200_core)
if(TARGET ecc200)
  target_include_directories(ecc200 PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  list(APPEND ECC200_INSTALLED ecc200 ecc200_gdiplus)
endif()
if(TARGET ecc200_c)
  # The C API: libecc200_c.so (on Windows ecc200_c.dll with its import
  # libraries; faces/c/windows/windows.cmake adds ecc200_c.lib) and <ecc200/ecc200_c.h>.
  target_include_directories(ecc200_c PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  list(APPEND ECC200_INSTALLED ecc200_c)
  install(FILES include/ecc200/ecc200_c.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200)
endif()
if(NOT WIN32)
  target_include_directories(ecc200_gdiplus PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/ecc200/gdiplus>)
  install(FILES faces/kzpb7/gdiplus/gdiplus.h faces/kzpb7/gdiplus/gdiplus_flat.h faces/kzpb7/gdiplus/gdiplus_types.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200/gdiplus)
endif()
install(TARGETS ${ECC200_INSTALLED} EXPORT ecc200Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET ecc200_tool)
  install(TARGETS ecc200_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Installed stripped, whatever the build kept for debugging (as
  # cmake --install --strip would, without being asked).
  if(CMAKE_STRIP)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\"
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ecc200_tool>\"
                  COMMAND_ERROR_IS_FATAL ANY)")
  endif()
  install(FILES docs/ecc200.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES include/ecc200/ecc200.h include/ecc200/output.h include/ecc200/defaults.h include/ecc200/kzpb7.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200)
# The GS1 table the library carries comes from the GS1 Barcode Syntax
# Dictionary: its attribution and licence go with it.
install(FILES NOTICE LICENSES/Apache-2.0.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES include/ecc200/core/vocabulary.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200/core)

install(EXPORT ecc200Targets NAMESPACE ecc200:: DESTINATION ${ECC200_CMAKE_DIR})
configure_package_config_file(cmake/ecc200Config.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/ecc200Config.cmake
  INSTALL_DESTINATION ${ECC200_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ecc200ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ecc200Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/ecc200ConfigVersion.cmake
  DESTINATION ${ECC200_CMAKE_DIR})

# From lib/pkgconfig (or lib/<triplet>/pkgconfig) back up to the prefix.
file(RELATIVE_PATH ECC200_PC_UP /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ECC200_PC_UP "${ECC200_PC_UP}")
set(ECC200_PC_FILES ecc200 ecc200-core)
if(TARGET ecc200_c)
  list(APPEND ECC200_PC_FILES ecc200-c)
endif()
foreach(pc ${ECC200_PC_FILES})
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
