#pragma once
// What the chart data model knows of a drawn chart object: it owns the
// objects of its lists, deletes them through their virtual destructor and
// reads their draw kind. The drawing tools derive their objects from it.
#include <cstdint>

class CDrawnObject {
public:
    virtual ~CDrawnObject() = default;
    // The object's draw kind; a negative kind marks an object of the second
    // list whose owner is someone else.
    virtual int32_t DrawType() const = 0;
    // Whether the second list deletes the object with itself: by default
    // only one of a draw kind of 0 or more.
    virtual bool OwnedBySecondList() const { return DrawType() >= 0; }
};
