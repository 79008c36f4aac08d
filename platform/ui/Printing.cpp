#include "platform/ui/Printing.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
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

// What the set-up and the print dialog chose, for the program's next jobs.
struct ChosenPrinter {
    QString name;
    std::optional<QPageLayout> layout;
};

ChosenPrinter& Chosen() {
    static ChosenPrinter chosen;
    return chosen;
}

PrintAnswer& Answer() {
    static PrintAnswer answer;
    return answer;
}

void ApplyChosen(QPrinter& printer) {
    if (!Chosen().name.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(Chosen().name);
    if (Chosen().layout) printer.setPageLayout(*Chosen().layout);
}

void KeepChosen(const QPrinter& printer) {
    Chosen().name = printer.printerName();
    Chosen().layout = printer.pageLayout();
}

// The document's pages on the printer, one picture a page.
bool RunPages(QPrinter& printer, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (document.end) document.end();
        return false;
    }
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const Size size{printable.width(), printable.height()};
    const int pages = document.begin ? document.begin(size, printer.resolution()) : 0;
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

bool RunPdf(const QString& file, const PrintDocument& document, int dotsPerInch, bool chosenPaper) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(dotsPerInch);
    printer.setDocName(ToQString(document.title));
    if (chosenPaper) ApplyChosen(printer);
    printer.setOutputFileName(file);
    return RunPages(printer, document);
}

QString PdfFile(const std::string& programPath) {
    return QString::fromStdString(platform::ResolvePath(programPath).string());
}

QWidget* ParentOf(Window& owner) { return owner.Exists() ? WindowAccess::Outer(owner) : nullptr; }

// NOTE: a test's pages go to a PDF at an office printer's resolution: a
// screen-sized chart fits a page there, as it does on paper.
constexpr int kTestDotsPerInch = 300;

}  // namespace

void SetPrintAnswerForTests(PrintAnswer answer) { Answer() = std::move(answer); }

void ResetPrintSetupForTests() { Chosen() = ChosenPrinter{}; }

bool PrintWithDialog(Window& owner, const PrintDocument& document) {
    if (Answer()) {
        const std::optional<PrintChoice> choice = Answer()({PrintDialogKind::Print, document.title});
        return choice && RunPdf(PdfFile(choice->pdfPath), document, kTestDotsPerInch, true);
    }
    // NOTE: under a test's modal answers no dialog of the system is shown:
    // the print is cancelled as a person closing the dialog would.
    if (ModalAnswerForTests()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(document.title));
    ApplyChosen(printer);
    QPrintDialog dialog(&printer, ParentOf(owner));
    if (dialog.exec() != QDialog::Accepted) return false;
    KeepChosen(printer);
    return RunPages(printer, document);
}

void PrintPreview(Window& owner, const PrintDocument& document) {
    if (Answer() || ModalAnswerForTests()) {
        // NOTE: a test sees the pages the preview would draw, into the PDF
        // its answer names or one that is not kept, and no window that
        // waits for a person.
        const std::optional<PrintChoice> choice =
            Answer() ? Answer()({PrintDialogKind::Preview, document.title}) : std::nullopt;
        const QString file = choice ? PdfFile(choice->pdfPath) : QDir::temp().filePath("deva-preview.pdf");
        RunPdf(file, document, kTestDotsPerInch, true);
        if (!choice) QFile::remove(file);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(document.title));
    ApplyChosen(printer);
    QPrintPreviewDialog dialog(&printer, ParentOf(owner));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter* shown) { RunPages(*shown, document); });
    dialog.exec();
}

bool PrintToPdf(const std::string& programPath, const PrintDocument& document, int dotsPerInch) {
    return RunPdf(PdfFile(programPath), document, dotsPerInch, false);
}

bool PrintSetup(Window& owner) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyChosen(printer);
    if (Answer()) {
        const std::optional<PrintChoice> choice = Answer()({PrintDialogKind::Setup, {}});
        if (!choice) return false;
        QPageLayout layout = printer.pageLayout();
        layout.setOrientation(choice->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        Chosen().layout = layout;
        return true;
    }
    // NOTE: as the print dialog, the set-up is cancelled under a test's modal answers.
    if (ModalAnswerForTests()) return false;
    QPageSetupDialog dialog(&printer, ParentOf(owner));
    if (dialog.exec() != QDialog::Accepted) return false;
    KeepChosen(printer);
    return true;
}

}  // namespace platform::ui
