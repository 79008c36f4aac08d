#pragma once
// A cursor the program keeps: one of the standard shapes, or a numbered
// cursor picture of the install folder (RES\<id>.png, hot spot at its centre).
#include <cstdint>
#include <memory>

class QCursor;

namespace platform::ui {

enum class CursorShape;

class CursorHandle {
public:
    CursorHandle() = default;
    static CursorHandle Standard(CursorShape shape);
    // Invalid when the picture is missing or unreadable (then noted as an
    // unreadable file).
    static CursorHandle Numbered(uint32_t id);

    bool IsValid() const { return cursor_ != nullptr; }
    const QCursor* Get() const { return cursor_.get(); }

private:
    std::shared_ptr<const QCursor> cursor_;
};

}  // namespace platform::ui
