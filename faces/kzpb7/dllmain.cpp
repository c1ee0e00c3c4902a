// The Windows loader notification. The defaults are applied on process attach
// only: thread attach and detach arrive whenever any thread of the host starts
// or ends (GDI+'s own background thread included), and applying the defaults
// then would throw away the settings the host has made. GDI+ is never started
// here; the first KZPB7createCode does that.
#if defined(_WIN32)
#include "faces/kzpb7/settings.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        ecc200::ApplyDefaults();
    return TRUE;
}
#endif
