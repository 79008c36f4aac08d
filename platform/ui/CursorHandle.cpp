/*
 * Builds the shared, read-only Qt cursor that a handle holds, either from a standard shape or from
 * a numbered picture file; a picture that fails to load yields an empty handle.
 */
#include "platform/ui/CursorHandle.h"

#include <QCursor>
#include <QPixmap>
#include <QString>
#include <string>

#include "platform/Files.h"
#include "platform/LookFaults.h"
#include "platform/Paths.h"
#include "platform/ui/QtCursor.h"

namespace platform::ui {

Qt::CursorShape QtCursorShape(CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow: return Qt::ArrowCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    // Qt's FDiag runs from top left to bottom right, BDiag from top right to bottom left.
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::SizeAll: return Qt::SizeAllCursor;
    case CursorShape::No: return Qt::ForbiddenCursor;
    }
    // A value that no case matches falls back to the arrow.
    return Qt::ArrowCursor;
}

CursorHandle CursorHandle::Standard(CursorShape shape) {
    CursorHandle handle;
    handle.cursor_ = std::make_shared<const QCursor>(QtCursorShape(shape));
    return handle;
}

CursorHandle CursorHandle::Numbered(uint32_t id) {
    const std::string name = "RES\\" + std::to_string(id) + ".png";
    const std::string file = ResolvePath(name).string();
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file), "PNG") || picture.isNull()) {
        NotePictureNotLoaded(name, "missing or not a picture");
        return {};
    }
    CursorHandle handle;
    // The halves are integer divisions, so a picture 33 pixels wide has its hot spot at x = 16.
    handle.cursor_ = std::make_shared<const QCursor>(picture, picture.width() / 2, picture.height() / 2);
    return handle;
}

}  // namespace platform::ui
