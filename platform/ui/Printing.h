#pragma once
// Printing a document of pages: each page is a picture the caller paints at
// the printer's size in its pixels. The job goes to the printer the user
// chooses, to the print preview, or to a PDF file.
#include <functional>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Window;

// What a job is told before its pages: the printable area in printer pixels
// (HORZRES, VERTRES), and what it answers: the number of pages.
using PrintBegin = std::function<int(Size printable)>;
// Paints page `page` (from 1) into a picture of the printable area's size.
using PrintPage = std::function<void(Bitmap& picture, int page)>;
// After the last page, printed or not.
using PrintEnd = std::function<void()>;

struct PrintDocument {
    std::string title;
    PrintBegin begin;
    PrintPage page;
    PrintEnd end;
};

// The print dialog, then the pages on the printer chosen; false when the
// user cancels or nothing could be printed.
bool PrintWithDialog(Window& owner, const PrintDocument& document);
// The print preview of the pages, modal; it can print them too.
void PrintPreview(Window& owner, const PrintDocument& document);
// The pages into a PDF file at `dotsPerInch`; false when the file could not be written.
bool PrintToPdf(const std::string& programPath, const PrintDocument& document, int dotsPerInch = 72);

}  // namespace platform::ui
