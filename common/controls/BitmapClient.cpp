#include "common/controls/BitmapClient.h"

#include <sstream>
#include <stdexcept>
#include <string>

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
    // The picture is made from what the reader kept, so that rows cut short
    // at the end of the file show as far as they go.
    const std::optional<DibBitmap> dib = ReadDIBFile(file);
    if (!dib || !(picture_ = Bitmap::FromFileBytes(WholeBitmapFile(*dib)))) {
        picture_.reset();
        // NOTE: the message names the file, so the user knows which to mend.
        const std::string message = std::string("Error reading BMP file: ") + kPicturePath;
        ShowMessageBox(message, "deva", MB_OK);
        PromptMessage(message);
    }
}

bool CBitmapClient::OnEraseBackground(DeviceContext& dc) {
    try {
        Window::OnEraseBackground(dc);
        if (!picture_) return true;
        // Same size copies the pixels; any other size stretches them.
        dc.StretchBlt(ClientRect(), *picture_, Rect{0, 0, picture_->Width(), picture_->Height()}, SRCCOPY);
    } catch (const std::exception& error) {
        PromptMessage(std::string("CBitmapClient::OnEraseBkgnd Error because of this error: ") + error.what());
    }
    return true;
}

void CBitmapClient::OnSize(uint32_t type, int width, int height) {
    try {
        Window::OnSize(type, width, height);
        Invalidate(true);
        for (Window* child : Children()) child->Invalidate(true);
        // NOTE: no immediate repaint here: painting inside a resize crashes
        // Qt's repaint manager, and the resize's own paint follows at once.
    } catch (const std::exception& error) {
        PromptMessage(std::string("CBitmapClient::OnSize Error because of this error: ") + error.what());
    }
}
