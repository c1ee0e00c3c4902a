// ecc200.dll as a host that loads it at run time sees it: LoadLibrary, then
// every function looked up with GetProcAddress under both decorated names,
// MinGW's and Microsoft's (the table that faces/kzpb7/windows/derive_exports.sh derives
// from include/ecc200/kzpb7.h). Each test gets a freshly loaded library, so the
// state at load is there to be checked; the destructor unloads it again.
#pragma once

#include <ecc200/kzpb7.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

namespace ecc200::windows_test {

struct ExportNames {
    const char* name; // qualified name in include/ecc200/kzpb7.h
    const char* mingw;
    const char* msvc;
    const char* msvcEntry; // empty: msvc is an alias of mingw; else its own entry point
};

inline constexpr ExportNames Exports[] = {
#define ECC200_EXPORT(name, mingw, msvc, entry) {name, mingw, msvc, entry},
#include "ecc200_exports.inc"
#undef ECC200_EXPORT
};

// CPlomvar::operator= is a member function: this in ECX, the argument on the
// stack, popped by the callee, the same for both compilers.
using CPlomvarAssign = CPlomvar&(__attribute__((thiscall)) *)(CPlomvar*, const CPlomvar&);

// KZPB7createCode by its Microsoft name: an object in Microsoft's layout.
using MsvcCreateCode = void* (*)(float);

class LoadedDll {
  public:
    LoadedDll() : loadedBefore_(GetModuleHandleA("ecc200.dll") != nullptr), module_(LoadLibraryA("ecc200.dll")) {}
    ~LoadedDll()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    LoadedDll(const LoadedDll&) = delete;
    LoadedDll& operator=(const LoadedDll&) = delete;

    HMODULE module() const { return module_; }
    bool loadedBefore() const { return loadedBefore_; }
    int missing() const { return missing_; }

    // The function under its MinGW name; null (with a test failure) unless
    // both names are exported, as one function or, where the table says so,
    // as two.
    template <class Function> Function find(std::string_view name) const
    {
        return reinterpret_cast<Function>(lookUp(name, false));
    }
    // The function behind the Microsoft name, where it is one of its own.
    template <class Function> Function findMsvc(std::string_view name) const
    {
        return reinterpret_cast<Function>(lookUp(name, true));
    }

  private:
    // Through void (*)(), the documented way past -Wcast-function-type.
    using AnyFunction = void (*)();
    AnyFunction lookUp(std::string_view name, bool msvcEntry) const
    {
        for (const ExportNames& e : Exports) {
            if (name != e.name)
                continue;
            const FARPROC mingw = GetProcAddress(module_, e.mingw);
            const FARPROC msvc = GetProcAddress(module_, e.msvc);
            const bool own = *e.msvcEntry != '\0';
            EXPECT_NE(mingw, nullptr) << e.mingw;
            EXPECT_NE(msvc, nullptr) << e.msvc;
            if (own)
                EXPECT_NE(msvc, mingw) << e.msvc << " should be an entry point of its own";
            else
                EXPECT_EQ(msvc, mingw) << e.msvc << " is not an alias of " << e.mingw;
            if (mingw != nullptr && msvc != nullptr && (msvc == mingw) != own)
                return reinterpret_cast<AnyFunction>(msvcEntry ? msvc : mingw);
            ++missing_;
            return nullptr;
        }
        ADD_FAILURE() << name << " is not among the derived exports";
        ++missing_;
        return nullptr;
    }

    bool loadedBefore_;
    HMODULE module_;
    mutable int missing_ = 0;
};

// The exported functions, found by name in a loaded DLL.
struct Kzpb7 {
    explicit Kzpb7(const LoadedDll& dll)
#define ECC200_FIND(field, function) field(dll.find<decltype(&function)>(#function))
        : ECC200_FIND(getModuleSize, KZPB7getModuleSize), ECC200_FIND(setModuleSize, KZPB7setModuleSize),
          ECC200_FIND(getMarginX, KZPB7getMarginX), ECC200_FIND(setMarginX, KZPB7setMarginX),
          ECC200_FIND(getMarginY, KZPB7getMarginY), ECC200_FIND(setMarginY, KZPB7setMarginY),
          ECC200_FIND(getDataToEncode, KZPB7getDataToEncode), ECC200_FIND(setDataToEncode, KZPB7setDataToEncode),
          ECC200_FIND(resetToDefaults, KZPB7resetToDefaults), ECC200_FIND(getSymbolRows, KZPB7getSymbolRows),
          ECC200_FIND(getSymbolCols, KZPB7getSymbolCols), ECC200_FIND(bitpatternDatamatrix, KZPB7bitpattern_datamatrix),
          ECC200_FIND(createCode, KZPB7createCode), assign(dll.find<CPlomvarAssign>("CPlomvar::operator=")),
          msvcCreateCode(dll.findMsvc<MsvcCreateCode>("KZPB7createCode"))
#undef ECC200_FIND
    {
    }

    decltype(&KZPB7getModuleSize) getModuleSize;
    decltype(&KZPB7setModuleSize) setModuleSize;
    decltype(&KZPB7getMarginX) getMarginX;
    decltype(&KZPB7setMarginX) setMarginX;
    decltype(&KZPB7getMarginY) getMarginY;
    decltype(&KZPB7setMarginY) setMarginY;
    decltype(&KZPB7getDataToEncode) getDataToEncode;
    decltype(&KZPB7setDataToEncode) setDataToEncode;
    decltype(&KZPB7resetToDefaults) resetToDefaults;
    decltype(&KZPB7getSymbolRows) getSymbolRows;
    decltype(&KZPB7getSymbolCols) getSymbolCols;
    decltype(&KZPB7bitpattern_datamatrix) bitpatternDatamatrix;
    decltype(&KZPB7createCode) createCode;
    CPlomvarAssign assign;
    MsvcCreateCode msvcCreateCode; // the bitmap in Microsoft's layout (faces/kzpb7/windows/msvc_bitmap.h)
};

// A fresh ecc200.dll and its functions for each test.
class Ecc200Dll : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(dll.loadedBefore()) << "ecc200.dll was still loaded from an earlier test";
        ASSERT_NE(dll.module(), nullptr) << "LoadLibrary(ecc200.dll) failed: " << GetLastError();
        ASSERT_EQ(dll.missing(), 0) << "exports not found under both names";
    }

    LoadedDll dll;
    Kzpb7 api{dll};
};

} // namespace ecc200::windows_test
