#include "common/controls/BitmapClient.h"

#include <sstream>

#include "common/DIBFile.h"
#include "common/controls/PromptMessage.h"
#include "platform/Files.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/MessageBox.h"

using namespace platform::ui;

namespace {
const char kPicturePath[] = "IMAGE\\bkground.bmp";
}

CBitmapClient::CBitmapClient() {
    SetBackgroundColor(kWorkspaceColor);
    const std::optional<std::string> bytes = platform::ReadWholeFile(kPicturePath);
    // NOTE: a missing picture is no error: the area keeps its plain colour and
    // start-up goes on.
    if (!bytes) return;
    std::istringstream file(*bytes);
    if (!ReadDIBFile(file) || !(picture_ = Bitmap::LoadFile(kPicturePath))) {
        picture_.reset();
        ShowMessageBox("Error reading BMP file", "deva", MB_OK);
        PromptMessage("Error reading BMP file");
    }
}

bool CBitmapClient::OnEraseBackground(DeviceContext& dc) {
    Window::OnEraseBackground(dc);
    if (!picture_) return true;
    // Same size copies the pixels; any other size stretches them.
    dc.StretchBlt(ClientRect(), *picture_, Rect{0, 0, picture_->Width(), picture_->Height()}, SRCCOPY);
    return true;
}

void CBitmapClient::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    Invalidate(true);
    for (Window* child : Children()) child->Invalidate(true);
}
