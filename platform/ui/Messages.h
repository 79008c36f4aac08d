#pragma once
// Message numbers, notification codes and message parameter flags with the
// values the program's code tests for. Our layer carries them in its own
// event type; they never reach Qt.
#include <cstdint>

namespace platform::ui {

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
// A top-level window moved; lParam the client origin on the screen.
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_COPYDATA = 0x004A;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
// wParam the hit-test code; HTCAPTION starts moving the window with the pointer.
inline constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr uint32_t HTCLIENT = 1;
inline constexpr uint32_t HTCAPTION = 2;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_MDIACTIVATE = 0x0222;
inline constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr uint32_t WM_USER = 0x0400;

// What WM_COPYDATA carries: posted as its payload, or sent with lParam
// pointing at it (the sender keeps it).
struct COPYDATASTRUCT {
    uintptr_t dwData = 0;
    uint32_t cbData = 0;
    const void* lpData = nullptr;
};

// WM_SIZE wParam.
inline constexpr uint32_t SIZE_RESTORED = 0;
inline constexpr uint32_t SIZE_MINIMIZED = 1;
inline constexpr uint32_t SIZE_MAXIMIZED = 2;

// Mouse message wParam flags.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr uint32_t MK_MBUTTON = 0x0010;

// Key message flags (the high word of the key message's lParam).
inline constexpr uint32_t KF_REPEAT = 0x4000;

inline constexpr int WHEEL_DELTA = 120;

// WM_SYSCOMMAND ids.
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_RESTORE = 0xF120;

// Dialog results and standard button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message box types.
inline constexpr uint32_t MB_OK = 0x0000;
inline constexpr uint32_t MB_OKCANCEL = 0x0001;
inline constexpr uint32_t MB_YESNO = 0x0004;
inline constexpr uint32_t MB_TYPEMASK = 0x000F;
inline constexpr uint32_t MB_TOPMOST = 0x00040000;

// Control notifications carried in the high word of WM_COMMAND's wParam.
inline constexpr uint32_t BN_CLICKED = 0;
inline constexpr uint32_t BN_DOUBLECLICKED = 5;
inline constexpr uint32_t EN_CHANGE = 0x0300;
inline constexpr uint32_t CBN_SELCHANGE = 1;
inline constexpr uint32_t CBN_EDITCHANGE = 5;
inline constexpr uint32_t LBN_SELCHANGE = 1;
inline constexpr uint32_t LBN_DBLCLK = 2;

// WM_NOTIFY codes.
inline constexpr int32_t TBN_DROPDOWN = -710;

// Packing helpers for the parameters, as the program's code reads them.
constexpr WParam MakeWParam(uint32_t low, uint32_t high) {
    return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                                                    ((static_cast<uint32_t>(high) & 0xFFFF) << 16)));
}
constexpr uint32_t LowWord(uintptr_t value) { return static_cast<uint32_t>(value & 0xFFFF); }
constexpr uint32_t HighWord(uintptr_t value) { return static_cast<uint32_t>((value >> 16) & 0xFFFF); }
// Signed coordinates packed in an lParam.
constexpr int LowSigned(LParam value) { return static_cast<int16_t>(value & 0xFFFF); }
constexpr int HighSigned(LParam value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

}  // namespace platform::ui
