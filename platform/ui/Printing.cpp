#include "platform/ui/Printing.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/Paths.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowAccess.h"

namespace platform::ui {

namespace {

// The document's pages on the printer, one picture a page.
bool RunPages(QPrinter& printer, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (document.end) document.end();
        return false;
    }
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const Size size{printable.width(), printable.height()};
    const int pages = document.begin ? document.begin(size) : 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) printer.newPage();
        Bitmap picture(size.width, size.height, Rgb(255, 255, 255));
        if (document.page) document.page(picture, page);
        painter.drawImage(QPoint(0, 0), ImageOf(picture));
    }
    painter.end();
    if (document.end) document.end();
    return pages > 0;
}

QWidget* ParentOf(Window& owner) { return owner.Exists() ? WindowAccess::Outer(owner) : nullptr; }

}  // namespace

bool PrintWithDialog(Window& owner, const PrintDocument& document) {
    // NOTE: under a test's modal answers no dialog of the system is shown:
    // the print is cancelled as a person closing the dialog would.
    if (ModalAnswerForTests()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(document.title));
    QPrintDialog dialog(&printer, ParentOf(owner));
    if (dialog.exec() != QDialog::Accepted) return false;
    return RunPages(printer, document);
}

void PrintPreview(Window& owner, const PrintDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(document.title));
    if (ModalAnswerForTests()) {
        // NOTE: a test sees the pages the preview would draw, into a PDF
        // that is not kept, and no window that waits for a person.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::temp().filePath("deva-preview.pdf"));
        RunPages(printer, document);
        QFile::remove(printer.outputFileName());
        return;
    }
    QPrintPreviewDialog dialog(&printer, ParentOf(owner));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter* shown) { RunPages(*shown, document); });
    dialog.exec();
}

bool PrintToPdf(const std::string& programPath, const PrintDocument& document, int dotsPerInch) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(dotsPerInch);
    printer.setDocName(ToQString(document.title));
    printer.setOutputFileName(QString::fromStdString(platform::ResolvePath(programPath).string()));
    return RunPages(printer, document);
}

}  // namespace platform::ui
