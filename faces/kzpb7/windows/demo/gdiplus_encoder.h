// FindGdiplusEncoder(mimeType, clsid): the CLSID of GDI+'s own image encoder
// for mimeType (L"image/png", ...), for Image::Save. False when GDI+ has none
// or is not started (KZPB7createCode starts it).
#pragma once

#include <windows.h>
// windows.h first
#include <gdiplus.h>

#include <cwchar>
#include <vector>

inline bool FindGdiplusEncoder(const wchar_t* mimeType, CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    std::vector<unsigned char> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}
