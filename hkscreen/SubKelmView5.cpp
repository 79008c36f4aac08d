#include "hkscreen/SubKelmView5.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView5::ShowCodes(const char*, const char*) { }
void CSubKelmView5::Clear() { }
