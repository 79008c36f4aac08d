#pragma once
// Printing a document of pages: each page is a picture the caller paints at
// the printer's size in its pixels. The job goes to the printer the user
// chooses, to the print preview, or to a PDF file.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Window;

// What a job is told before its pages: the printable area in printer pixels
// (HORZRES, VERTRES) and the printer's dots per inch (LOGPIXELSX), and what
// it answers: the number of pages.
using PrintBegin = std::function<int(Size printable, int dotsPerInch)>;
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
// The print set-up dialog: the paper and its orientation the next prints
// and previews of the program use; false when the user cancels.
bool PrintSetup(Window& owner);

// Tests answer the print, preview and set-up dialogs instead of a person.
enum class PrintDialogKind { Print, Preview, Setup };
struct PrintRequest {
    PrintDialogKind kind = PrintDialogKind::Print;
    std::string title;  // the document's; empty for the set-up
};
// What the person chose: the PDF file (a program path) standing for the
// printer the pages go to, and, in the set-up, the orientation.
struct PrintChoice {
    std::string pdfPath;
    bool landscape = false;
};
using PrintAnswer = std::function<std::optional<PrintChoice>(const PrintRequest&)>;
void SetPrintAnswerForTests(PrintAnswer answer);
// Back to the paper nobody chose (for tests that start afresh).
void ResetPrintSetupForTests();

}  // namespace platform::ui
