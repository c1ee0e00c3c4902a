// The exported interface of the ecc200 library, as existing hosts call it.
//
// Process-wide settings (module size and margins in millimetres, the data to
// encode) and the size of the last symbol built, behind free functions with
// C++ linkage. No handles, no locks: call from one thread at a time (the C++
// API in <ecc200/ecc200.h> has no such limit).
//
//   KZPB7bitpattern_datamatrix(text): the symbol for text as rows x cols bytes
//     '1'/'0', row-major, no terminator; the size from KZPB7getSymbolRows/Cols
//     right after the call. malloc'd: release it with free. Null for null
//     text, text over 4095 bytes, or data that do not fit 144 x 144.
//   KZPB7createCode(dpi): the stored data drawn into a new 32-bit ARGB
//     Gdiplus::Bitmap at dpi (white, modules black, margins around). Release
//     it with delete. Null when the data do not fit; a bitmap whose
//     GetLastStatus() is not Ok when the pixel size is impossible.
//   KZPB7setDataToEncode(text): stores text (up to 4094 bytes); null or longer
//     text is ignored. KZPB7getDataToEncode returns the buffer itself.
#pragma once

#if defined(_WIN32)
#if defined(ECC200_BUILDING_LIBRARY)
#define ECC200_API __declspec(dllexport)
#else
#define ECC200_API __declspec(dllimport)
#endif
#else
#define ECC200_API __attribute__((visibility("default")))
#endif

namespace Gdiplus {
class Bitmap;
}

ECC200_API float KZPB7getModuleSize();
ECC200_API void KZPB7setModuleSize(float millimetres);
ECC200_API float KZPB7getMarginX();
ECC200_API void KZPB7setMarginX(float millimetres);
ECC200_API float KZPB7getMarginY();
ECC200_API void KZPB7setMarginY(float millimetres);
ECC200_API char* KZPB7getDataToEncode();
ECC200_API void KZPB7setDataToEncode(char* text);
ECC200_API void KZPB7resetToDefaults();
ECC200_API int KZPB7getSymbolRows();
ECC200_API int KZPB7getSymbolCols();
ECC200_API char* KZPB7bitpattern_datamatrix(char* text);
ECC200_API Gdiplus::Bitmap* KZPB7createCode(float dpi);

// Kept for hosts that link against it; it carries no data and no behaviour.
class CPlomvar {
  public:
    ECC200_API CPlomvar& operator=(const CPlomvar&);
};
