/*
 * Constants for the style words of windows, buttons, edit fields, labels, combo boxes, list boxes,
 * progress bars and status bar panes. A value has meaning within its own family: 0x2000 is both
 * BS_MULTILINE and ES_NUMBER. Some entries are single bits, others are numbers held in a masked
 * field or combinations of bits.
 */
#pragma once
// Window and control style bits, as the program's creation calls pass them.
#include <cstdint>

namespace platform::ui {

inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
// Two bits, one of them WS_BORDER, so a test for a caption must compare both: (style & WS_CAPTION)
// == WS_CAPTION.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
// The caption, system menu and thick frame bits plus 0x00030000, the same two bits that WS_GROUP
// and WS_TABSTOP use.
inline constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;

inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;

inline constexpr uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr uint32_t BS_CHECKBOX = 0x2;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr uint32_t BS_GROUPBOX = 0x7;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr uint32_t BS_OWNERDRAW = 0xB;
// The low four bits hold a number, not flags: BS_AUTOCHECKBOX is 3, which also has the bits of 1
// and 2. Mask first, then compare.
inline constexpr uint32_t BS_TYPEMASK = 0xF;
inline constexpr uint32_t BS_LEFT = 0x100;
inline constexpr uint32_t BS_RIGHT = 0x200;
// Both BS_LEFT and BS_RIGHT set; BS_VCENTER joins BS_TOP and BS_BOTTOM the same way.
inline constexpr uint32_t BS_CENTER = 0x300;
inline constexpr uint32_t BS_TOP = 0x400;
inline constexpr uint32_t BS_BOTTOM = 0x800;
inline constexpr uint32_t BS_VCENTER = 0xC00;
inline constexpr uint32_t BS_MULTILINE = 0x2000;
inline constexpr uint32_t BS_FLAT = 0x8000;

inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;
inline constexpr uint32_t ES_NUMBER = 0x2000;

inline constexpr uint32_t SS_LEFT = 0x0;
inline constexpr uint32_t SS_CENTER = 0x1;
inline constexpr uint32_t SS_RIGHT = 0x2;
inline constexpr uint32_t SS_BITMAP = 0xE;
// Label types are numbers too, and SS_LEFT is 0, so it shows up in a comparison after masking and
// not in a bit test.
inline constexpr uint32_t SS_TYPEMASK = 0x1F;

inline constexpr uint32_t CBS_SIMPLE = 0x1;
inline constexpr uint32_t CBS_DROPDOWN = 0x2;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so the low two bits are compared as a number.
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x3;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x10;
inline constexpr uint32_t CBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr uint32_t CBS_SORT = 0x100;
inline constexpr uint32_t CBS_HASSTRINGS = 0x200;

inline constexpr uint32_t LBS_NOTIFY = 0x1;
// Not the bit that CBS_SORT uses.
inline constexpr uint32_t LBS_SORT = 0x2;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x10;
inline constexpr uint32_t LBS_OWNERDRAWVARIABLE = 0x20;
inline constexpr uint32_t LBS_HASSTRINGS = 0x40;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x8;
inline constexpr uint32_t LBS_MULTICOLUMN = 0x200;

inline constexpr uint32_t PBS_SMOOTH = 0x1;

// Status bar pane styles.
inline constexpr uint32_t SBPS_NORMAL = 0x0000;
inline constexpr uint32_t SBPS_NOBORDERS = 0x0100;
inline constexpr uint32_t SBPS_POPOUT = 0x0200;
inline constexpr uint32_t SBPS_DISABLED = 0x04000000;
inline constexpr uint32_t SBPS_STRETCH = 0x08000000;

}  // namespace platform::ui
