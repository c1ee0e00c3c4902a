#!/usr/bin/env bash
# Both decorated names of every function and operator that include/ecc200/kzpb7.h
# exports, derived from the header itself, never typed by hand.
#
# clang parses the header for 32-bit Windows with Microsoft's ABI
# (--target=i686-pc-windows-msvc) and lists every declaration marked for
# export. For each one a one-line probe that takes its address is compiled
# twice: by clang for that target and by the MinGW compiler; llvm-nm reads the
# one symbol each probe refers to, which is the name under that compiler's
# decoration. Types, calling conventions and decorations come from the
# compilers, so the pairs follow the header whenever it changes.
#
# A declaration listed in faces/kzpb7/windows/msvc_entry_points.txt gets, under its
# Microsoft name, the function named there instead of the MinGW one.
#
# Usage: [CLANGXX=..] [LLVM_NM=..] [JQ=..] derive_exports.sh SOURCE_DIR MINGW_CXX OUT_DIR
# writes into OUT_DIR
#   ecc200_msvc_aliases.def: "MSVC name" = MinGW name (or the listed function), one each (for ld)
#   ecc200_msvc_import.def:  the MSVC names alone (for llvm-dlltool: ecc200.lib)
#   ecc200_exports.inc:      ECC200_EXPORT("qualified name", "MinGW name", "MSVC name", "own MSVC entry or empty")
set -euo pipefail
source_dir=$1 mingw_cxx=$2 out_dir=$3
clangxx=${CLANGXX:-clang++} llvm_nm=${LLVM_NM:-llvm-nm} jq=${JQ:-jq}
header=include/ecc200/kzpb7.h
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

msvc=("$clangxx" --target=i686-pc-windows-msvc -std=c++20 -fms-extensions
      -Wno-pragma-once-outside-header -DECC200_BUILDING_LIBRARY -I"$source_dir")

# Qualified names of the declarations that carry dllexport, namespaces and
# classes included, in the order of the header.
exported_names() {
  "${msvc[@]}" -fsyntax-only -x c++ -Xclang -ast-dump=json "$source_dir/$header" |
    "$jq" -r '
      def exported(scope):
        if (.kind == "NamespaceDecl" or .kind == "CXXRecordDecl") and .name then
          .name as $n | .inner[]? | exported(scope + [$n])
        elif (.kind == "FunctionDecl" or .kind == "CXXMethodDecl")
             and any(.inner[]?; .kind == "DLLExportAttr") then
          scope + [.name] | join("::")
        else empty end;
      .inner[] | exported([])'
}

# The one symbol that an object file refers to.
referenced_symbol() {
  local symbols
  symbols=$("$llvm_nm" -u "$1" | awk '{print $2}' | grep -v '^_fltused$' || true)
  if [ "$(printf '%s\n' "$symbols" | grep -c .)" -ne 1 ]; then
    echo "derive_exports: expected one reference in $1, got: $symbols" >&2
    exit 1
  fi
  printf '%s\n' "$symbols"
}

# The function behind the Microsoft name of $1, when it has one of its own.
own_entry() {
  sed 's/#.*//' "$source_dir/faces/kzpb7/windows/msvc_entry_points.txt" | awk -v name="$1" '$1 == name {print $2}'
}

names=$(exported_names)
[ -n "$names" ] || { echo "derive_exports: no exported declarations in $header" >&2; exit 1; }

{ echo "; Generated from $header by faces/kzpb7/windows/derive_exports.sh: Microsoft's"
  echo "; decorated names as aliases of the MinGW-decorated exports."
  echo "EXPORTS"; } > "$work/def"
{ echo "; Generated from $header by faces/kzpb7/windows/derive_exports.sh: the import"
  echo "; library for hosts built with Microsoft's compiler."
  echo "LIBRARY ecc200.dll"
  echo "EXPORTS"; } > "$work/import"
: > "$work/table"
while IFS= read -r name; do
  printf '#include "%s"\nextern const auto ecc200ExportProbe = &%s;\n' "$header" "$name" > "$work/probe.cpp"
  "${msvc[@]}" -c "$work/probe.cpp" -o "$work/msvc.obj"
  "$mingw_cxx" -std=c++20 -DECC200_BUILDING_LIBRARY -I"$source_dir" -c "$work/probe.cpp" -o "$work/mingw.obj"
  msvc_name=$(referenced_symbol "$work/msvc.obj")
  # 32-bit COFF prefixes C and Itanium-mangled names with '_'; export names do not carry it.
  mingw_name=$(referenced_symbol "$work/mingw.obj" | sed 's/^_//')
  entry=$(own_entry "$name")
  printf '  "%s" = %s\n' "$msvc_name" "${entry:-$mingw_name}" >> "$work/def"
  printf '  "%s"\n' "$msvc_name" >> "$work/import"
  printf 'ECC200_EXPORT("%s", "%s", "%s", "%s")\n' "$name" "$mingw_name" "$msvc_name" "$entry" >> "$work/table"
done <<< "$names"

mv "$work/def" "$out_dir/ecc200_msvc_aliases.def"
mv "$work/import" "$out_dir/ecc200_msvc_import.def"
mv "$work/table" "$out_dir/ecc200_exports.inc"
