# The .NET binding (faces/dotnet): Ecc200.dll, a .NET Standard 2.0 assembly
# over the C API, built with Mono's C# compiler (Debian's mono-devel), and
# Ecc200.nuspec, the NuGet package's layout (faces/dotnet/pack.sh packs it).
# Included by the top-level CMakeLists.txt in the x86 Windows build, beside
# the ecc200_c.dll it packs; left out, with a line, without Mono.
#
# mcs compiles the sources against Mono's reference assemblies of .NET
# Framework 4.7.2; faces/dotnet/retarget then points every type reference at
# netstandard 2.0.0.0 (failing on a type .NET Standard 2.0 lacks), so that
# .NET Framework 4.6.1 and later, .NET Core, .NET 5 and later and Mono all
# load it.
find_program(ECC200_MCS mcs)
find_program(ECC200_MONO mono)
set(ECC200_DOTNET_REFERENCES /usr/lib/mono/4.7.2-api CACHE PATH "Mono's reference assemblies to compile against")
set(ECC200_NETSTANDARD_FACADE ${ECC200_DOTNET_REFERENCES}/Facades/netstandard.dll)
# What a program of Mono's own profile (the tests) refers to for netstandard.
set(ECC200_MONO_NETSTANDARD /usr/lib/mono/4.5/Facades/netstandard.dll)
file(GLOB ECC200_CECIL /usr/lib/mono/gac/Mono.Cecil/0.11.*/Mono.Cecil.dll)
if(NOT ECC200_MCS OR NOT ECC200_MONO OR NOT EXISTS ${ECC200_NETSTANDARD_FACADE}
   OR NOT EXISTS ${ECC200_MONO_NETSTANDARD} OR NOT ECC200_CECIL)
  list(APPEND ECC200_LEFT_OUT "the .NET binding (no mcs, mono, reference assemblies or Mono.Cecil here)")
  return()
endif()
list(GET ECC200_CECIL 0 ECC200_CECIL)

set(ECC200_DOTNET_DIR ${CMAKE_BINARY_DIR}/dotnet)
set(ECC200_DOTNET_ASSEMBLY ${ECC200_DOTNET_DIR}/Ecc200.dll)
set(ECC200_MCS_FLAGS -optimize+ -warn:4)
if(ECC200_WERROR)
  list(APPEND ECC200_MCS_FLAGS -warnaserror+)
endif()
# The assembly's version is the project's.
set(version_source ${ECC200_DOTNET_DIR}/AssemblyVersion.cs)
file(CONFIGURE OUTPUT ${version_source}
  CONTENT "[assembly: System.Reflection.AssemblyVersion(\"@PROJECT_VERSION@\")]\n" @ONLY)
set(sources ${CMAKE_SOURCE_DIR}/faces/dotnet/NativeMethods.cs ${CMAKE_SOURCE_DIR}/faces/dotnet/Ecc200.cs
            ${CMAKE_SOURCE_DIR}/faces/dotnet/PngFile.cs ${version_source})
set(references mscorlib.dll System.dll System.Core.dll System.IO.Compression.dll)
list(TRANSFORM references PREPEND -r:${ECC200_DOTNET_REFERENCES}/)
set(retarget ${ECC200_DOTNET_DIR}/Retarget.exe)
file(MAKE_DIRECTORY ${ECC200_DOTNET_DIR}/framework)
add_custom_command(OUTPUT ${ECC200_DOTNET_ASSEMBLY}
  COMMAND ${ECC200_MCS} ${ECC200_MCS_FLAGS} -r:${ECC200_CECIL} -r:System.Core.dll -out:${retarget}
          ${CMAKE_SOURCE_DIR}/faces/dotnet/retarget/Retarget.cs
  COMMAND ${ECC200_MCS} ${ECC200_MCS_FLAGS} -target:library -nostdlib ${references}
          -out:${ECC200_DOTNET_DIR}/framework/Ecc200.dll ${sources}
  COMMAND ${ECC200_MONO} ${retarget} ${ECC200_DOTNET_DIR}/framework/Ecc200.dll ${ECC200_DOTNET_ASSEMBLY}
          ${ECC200_NETSTANDARD_FACADE}
  DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/faces/dotnet/retarget/Retarget.cs
  COMMENT "Building the .NET binding Ecc200.dll (.NET Standard 2.0)"
  VERBATIM)
add_custom_target(ecc200_dotnet ALL DEPENDS ${ECC200_DOTNET_ASSEMBLY})

# The package's layout: the assembly and the native libraries by runtime
# identifier; pack.sh fills in the x64 DLL and the Linux library.
configure_file(${CMAKE_SOURCE_DIR}/faces/dotnet/package.xml.in ${ECC200_DOTNET_DIR}/Ecc200.nuspec @ONLY)

if(ECC200_WINDOWS_TESTS)
  add_subdirectory(tests/faces/dotnet)
endif()
