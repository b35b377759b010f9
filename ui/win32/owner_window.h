// The hidden owner window: the main dialog's owner and DirectSound's cooperative-level window.
#pragma once

#include <windows.h>

namespace talvero {

constexpr char kOwnerWindowClass[] = "TALVERO";

LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace talvero
