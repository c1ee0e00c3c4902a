#!/usr/bin/env bash
# The export list of ecc200_c.dll and, on 32-bit Windows, the __stdcall twin
# of every function, derived from include/ecc200/ecc200_c.h at build time and
# never typed by hand.
#
# clang parses the header (C, for the MinGW target) and lists every function
# it declares for export, with its return and parameter types. On x86 each
# one gets a twin NAME_std of the same signature, __stdcall (the convention
# VBA, VB6 and many Delphi and scripting hosts call), which calls NAME. The
# twins are compiled once here by the MinGW compiler; nm reads each one's
# decorated name (_NAME_std@N, N the bytes of its arguments), which the
# module-definition file lists so that the linker (with --kill-at) and
# llvm-dlltool (-k) export and import it undecorated as NAME_std. On x64
# there is one calling convention and the plain names serve.
#
# Usage: [CLANG=..] [JQ=..] [GENERATED_INCLUDE=..] derive_exports.sh SOURCE_DIR MINGW_CC NM ARCH OUT_DIR
#   GENERATED_INCLUDE: where the build wrote <ecc200/version.h> (default OUT_DIR/include)
#   ARCH: x86 or x64. Writes into OUT_DIR
#   ecc200_c.def:       LIBRARY ecc200_c.dll, EXPORTS: every NAME (and, x86, NAME_std@N)
#   ecc200_c_stdcall.h: (x86) the twins' declarations, for C hosts
#   ecc200_c_stdcall.c: (x86) the twins, compiled into the DLL
set -euo pipefail
source_dir=$1 mingw_cc=$2 nm=$3 arch=$4 out_dir=$5
clang=${CLANG:-clang} jq=${JQ:-jq} generated_include=${GENERATED_INCLUDE:-$out_dir/include}
header=include/ecc200/ecc200_c.h
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per exported function: NAME <TAB> RETURN TYPE <TAB> TYPE NAME, ...
# <TAB> NAME, ... (the arguments as the call passes them on).
"$clang" -x c --target=i686-w64-mingw32 -fsyntax-only -Xclang -ast-dump=json -DECC200_BUILDING_C_API \
  -I"$source_dir/include" -I"$generated_include" "$source_dir/$header" |
  "$jq" -r '
    .inner[] | select(.kind == "FunctionDecl" and any(.inner[]?; .kind == "DLLExportAttr")) |
    [.inner[]? | select(.kind == "ParmVarDecl")] as $params |
    if (.type.qualType | test("^[^(]*\\(") | not) or any($params[]; .type.qualType | test("[\\[(]"))
    then error("derive_exports: \(.name) has a type this script cannot write: \(.type.qualType)") else . end |
    [.name, (.type.qualType | capture("^(?<r>[^(]*?) *\\(").r),
     ([$params | to_entries[] | "\(.value.type.qualType) \(.value.name // "a\(.key)")"] | join(", ") |
      if . == "" then "void" else . end),
     ([$params | to_entries[] | .value.name // "a\(.key)"] | join(", "))] | @tsv' > "$work/functions"
[ -s "$work/functions" ] || { echo "derive_exports: no exported functions in $header" >&2; exit 1; }

generated="Generated from $header by faces/c/windows/derive_exports.sh"
{ echo "; $generated."
  echo "LIBRARY ecc200_c.dll"
  echo "EXPORTS"
  cut -f1 "$work/functions" | sed 's/^/  /'; } > "$work/def"

if [ "$arch" = x86 ]; then
  { echo "/* $generated: every function of"
    echo " * <ecc200/ecc200_c.h> also as NAME_std, __stdcall, for hosts that call only"
    echo " * that convention (VBA, VB6). Exported undecorated from 32-bit ecc200_c.dll. */"
    echo "#ifndef ECC200_C_STDCALL_H"
    echo "#define ECC200_C_STDCALL_H"
    echo "#include <ecc200/ecc200_c.h>"
    echo "#ifdef __cplusplus"
    echo 'extern "C" {'
    echo "#endif"
    while IFS=$'\t' read -r name ret params _; do
      echo "ECC200_C_API $ret __stdcall ${name}_std($params);"
    done < "$work/functions"
    echo "#ifdef __cplusplus"
    echo "}"
    echo "#endif"
    echo "#endif"; } > "$work/h"
  { echo "/* $generated. */"
    echo '#include "ecc200_c_stdcall.h"'
    while IFS=$'\t' read -r name ret params args; do
      echo
      echo "$ret __stdcall ${name}_std($params)"
      echo "{"
      if [ "$ret" = void ]; then echo "    $name($args);"; else echo "    return $name($args);"; fi
      echo "}"
    done < "$work/functions"; } > "$work/c"
  cp "$work/h" "$work/ecc200_c_stdcall.h"
  "$mingw_cc" -c -std=c99 -DECC200_BUILDING_C_API -I"$source_dir/include" -I"$generated_include" -I"$work" -x c "$work/c" -o "$work/twins.o"
  # The twins' decorated names, without the leading '_' of 32-bit COFF.
  "$nm" --defined-only "$work/twins.o" | awk '$2 == "T" {print $3}' | sed 's/^_//' | grep '_std@[0-9]*$' |
    sort > "$work/decorated"
  while IFS=$'\t' read -r name _; do
    grep -x "${name}_std@[0-9]*" "$work/decorated" || { echo "derive_exports: no __stdcall ${name}_std" >&2; exit 1; }
  done < "$work/functions" | sed 's/^/  /' >> "$work/def"
  mv "$work/h" "$out_dir/ecc200_c_stdcall.h"
  mv "$work/c" "$out_dir/ecc200_c_stdcall.c"
fi
mv "$work/def" "$out_dir/ecc200_c.def"
