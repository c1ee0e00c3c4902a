// EnsureGraphicsStarted: starts GDI+ for the process on its first call
// (version 1, no debug callback, background thread and external codecs
// allowed, no output record) and does nothing afterwards. GDI+ is never shut
// down. Its status is not examined: if GDI+ did not start, the drawing that
// follows fails and the bitmap's GetLastStatus() says so. On Windows the
// first call also pins this DLL in memory (FreeLibrary no longer unloads it),
// since every bitmap's destructor is code of the DLL. The start-up flag is
// process-wide and unguarded, like the settings; never called at load.
#pragma once

namespace ecc200 {

void EnsureGraphicsStarted();

} // namespace ecc200
