#include "hkscreen/SubKelmView7.h"

// FIXME: the pane's own work fills these in.
void CSubKelmView7::SetTreeNode(CTree*, platform::ui::Window*) { }
void CSubKelmView7::SetCodeList(const char*, int) { }
