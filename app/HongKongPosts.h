#pragma once
// The Hong Kong goods tables' blocks on their way to the screen's windows:
// WM_HK_DATA through the user-interface thread's queue.
#include "feed/HongKongRecords.h"

// Posts the block to the window with wParam its kind and lParam the block.
// NOTE: the message owns the block and frees it (FreeHKBlock) once the
// window's handler has run, or at once when the window is gone by then; a
// handler reads the block and never frees it. False when there is no window.
bool PostHongKongBlock(HongKongWindow window, int kind, void* block);

// Gives the goods tables this poster; the frame's start-up calls it.
void LinkHongKongPosts();
