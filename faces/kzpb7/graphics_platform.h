// GDI+ as this platform has it: the real headers on Windows (which need
// <windows.h> first, with its min/max macros left alone, since GDI+'s headers
// use them), the stand-in of faces/kzpb7/gdiplus/ everywhere else. Rendering
// code uses only what both provide.
#pragma once

#if defined(_WIN32)
#include <windows.h>
// windows.h first
#include <gdiplus.h>
#else
#include <gdiplus.h>
#endif
