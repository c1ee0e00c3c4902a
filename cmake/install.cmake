# cmake --install: what the build made, as built (cmake --install --strip
# strips it): the tool and its man page (and --verify's readers module, cli/);
# the C++ API's shared library libecc200.so; the C API's libecc200_c.so; the
# KZPB7 face's libecc200_kzpb7.so (ecc200.dll on Windows), with the GDI+
# stand-in inside it and nothing of it installed; the public headers as
# <ecc200/...>; a CMake package (find_package(ecc200): ecc200::ecc200,
# ecc200::c, ecc200::kzpb7) and pkg-config files (ecc200, ecc200-c,
# ecc200-kzpb7); the licence, the NOTICE and the licence of the GS1 dictionary
# data in share/doc/ecc200.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ECC200_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ecc200)

set(ECC200_INSTALLED ecc200_c)
# The C++ API's library is not built for Windows, the KZPB7 face's not for 64-bit Windows.
foreach(target ecc200 ecc200_kzpb7)
  if(TARGET ${target})
    list(APPEND ECC200_INSTALLED ${target})
  endif()
endforeach()
foreach(target ${ECC200_INSTALLED})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
# On Windows, ecc200_c.dll comes with its import libraries;
# faces/c/windows/windows.cmake adds ecc200_c.lib.
install(TARGETS ${ECC200_INSTALLED} EXPORT ecc200Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET ecc200_tool)
  install(TARGETS ecc200_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES docs/ecc200.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(TARGET ecc200_verify)
    install(TARGETS ecc200_verify LIBRARY DESTINATION ${ECC200_VERIFY_MODULE_DIR})
  endif()
endif()
install(FILES include/ecc200/ecc200.h include/ecc200/output.h include/ecc200/options.h include/ecc200/defaults.h
  include/ecc200/export.h
  include/ecc200/ecc200_c.h include/ecc200/kzpb7.h ${ECC200_GENERATED_INCLUDE}/ecc200/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200)
install(FILES include/ecc200/core/vocabulary.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200/core)
# The project's licence; the GS1 table the library carries comes from the
# GS1 Barcode Syntax Dictionary: its attribution and licence go with it.
install(FILES LICENSE NOTICE LICENSES/Apache-2.0.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
set(ECC200_PC_FILES ecc200-c)
if(TARGET ecc200)
  list(APPEND ECC200_PC_FILES ecc200)
endif()
if(TARGET ecc200_kzpb7)
  list(APPEND ECC200_PC_FILES ecc200-kzpb7)
endif()
foreach(pc ${ECC200_PC_FILES})
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
