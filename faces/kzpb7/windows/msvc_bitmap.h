// The bitmap behind the Microsoft-decorated KZPB7createCode
// (?KZPB7createCode@@YAPAVBitmap@Gdiplus@@M@Z): a Gdiplus::Bitmap as
// Microsoft's compiler lays it out and calls it, built by hand in this
// MinGW-compiled DLL, so that a host built with Microsoft's compiler can use
// every inline member, delete it and Clone it.
//
//   offset 0: the virtual table, Microsoft's for Gdiplus::Bitmap:
//             [0] scalar deleting destructor, thiscall (this in ECX), one
//                 unsigned of flags on the stack, popped by the callee:
//                 disposes of the native image, frees the object with
//                 GdipFree (GdiplusBase's operator delete) when bit 0 is
//                 set, returns this;
//             [1] Clone, thiscall, no arguments: GdipCloneImage into a new
//                 object of this same kind, with this one's last status
//                 (null, and OutOfMemory recorded, when none can be had).
//   offset 4: GpImage* nativeImage   offset 8: Status lastResult
//   offset 12: Status loadStatus (Ok)           16 bytes, from GdipAlloc.
//
// ecc200MsvcCreateCode(dpi): KZPB7createCode(dpi), its image moved into such
// an object; null when KZPB7createCode gives null or no object can be had.
// The DLL's export table names it only by the Microsoft-decorated name.
#pragma once

extern "C" void* ecc200MsvcCreateCode(float dpi);
