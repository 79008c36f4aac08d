#pragma once
// The frame's services as the grid's files call them: each does nothing
// when the frame has not set it.

namespace grid_calls {

void PaceLog(const char* text);
void PushPageHistory();
// The shown page marked modified; false, with "error,can't find plist"
// shown, when the frame has no record of it.
bool MarkPageModified();
void CollectActivePageCodes();

}  // namespace grid_calls
