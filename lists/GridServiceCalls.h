#pragma once
// The frame's services as the grid's files call them: each does nothing
// when the frame has not set it.

namespace grid_calls {

// The trail's text of a grid's action: its class name, then the action.
void PaceLog(const char* className, const char* action);
void PushPageHistory();
// The shown page marked modified; false, with "error,can't find plist"
// shown, when the frame has no record of it.
bool MarkPageModified();
void CollectActivePageCodes();

}  // namespace grid_calls
