#pragma once
#include "lists/QuoteListNode.h"

// A page node as a quote list sees it, showing the list the test sets.
struct ListTestNode : CQuoteListNode {
    QuoteListKind ListOfPane() const override { return list; }
    QuoteListKind list = QuoteListKind::None;
};
