/*
 * Carries out the print commands. Each report command reads the print settings from the ini file,
 * builds a Report, and then either prints it or opens it in a preview window. For the print,
 * applyReportToPrinter sets the paper and lays the report out before preparePages finds the page
 * breaks, so the print dialog can offer a page count. After that dialog the layout is applied
 * again. The pages are prepared a second time only when the printer's resolution or printable area
 * changed. The plain print goes through a notice dialog to a printer that is kept between runs.
 */
#include "print/printing.h"

#include "common/app_paths.h"
#include "common/document_state.h"
#include "common/ini_file.h"
#include "common/qt_sjis.h"
#include "platform/command_ui.h"
#include "platform/plugin_calls.h"
#include "platform/progress_scope.h"
#include "print/plain_print.h"
#include "print/print_error.h"
#include "print/print_notice_dialog.h"
#include "print/print_settings_dialog.h"
#include "print/report.h"
#include "print/report_page_painter.h"
#include "print/report_pages.h"
#include "print/report_preview_window.h"
#include "print/report_print_job.h"
#include "print/report_text.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace yb {

namespace {

// What decides where the pages of a report break on a printer.
struct PrinterLayout {
    // Compared with == before and after the print dialog in printReport; a difference in any field
    // makes it prepare the pages again.
    int dpiX, dpiY;
    MmRect printable;
    bool operator==(const PrinterLayout&) const = default;
};

PrinterLayout printerLayout(const QPrinter& printer)
{
    return {printer.logicalDpiX(), printer.logicalDpiY(), printableArea(printer)};
}

// Without printers the dialogs print into a PDF file, whose name Qt makes
// from the job title in the user's home folder; the title being the
// document's full path, that name lies in folders that do not exist. The
// PDF is proposed beside the document instead.
void proposeOutputFile(QPrinter& printer, const QString& documentPath)
{
    // PDF output is assumed when the printer is already set to PDF or when no printer is
    // installed. A file name already chosen, such as the kept plain-print printer's on a later
    // run, or an untitled document leaves the printer as it is.
    const bool intoPdf = printer.outputFormat() == QPrinter::PdfFormat || QPrinterInfo::availablePrinters().isEmpty();
    if (!intoPdf || !printer.outputFileName().isEmpty() || documentPath.isEmpty())
        return;
    const QFileInfo doc(documentPath);
    // For /home/u/notes.txt this proposes /home/u/notes.pdf; completeBaseName drops only the last
    // suffix, so a.b.txt gives a.b.pdf.
    printer.setOutputFileName(QDir::toNativeSeparators(doc.dir().filePath(doc.completeBaseName() + QStringLiteral(".pdf"))));
}

// Under the hourglass, and for a long text with its progress.
ReportPages preparePages(const Report& report, const ReportText& text, const QPrinter& printer)
{
    ProgressScope progress(QStringLiteral("印刷準備中"), text.length());
    // The breaks are found for the text area's size in device pixels, so the printer must already
    // have its paper and orientation from applyReportToPrinter.
    return ReportPages::prepare(text, printer, textAreaOn(report, printer).size(),
                               [&](int64_t reached) { progress.step(reached); });
}

} // namespace

Printing::Printing(std::unique_ptr<ReportText> text, CommandUi& ui, const AppPaths& paths, const DocumentState& doc)
    : text_(std::move(text)), ui_(ui), paths_(paths), doc_(doc)
{
}

Printing::~Printing() { closePreview(); }

ReportPreviewWindow* Printing::preview() const { return preview_; }

Report Printing::makeReport(const PrintSettings& s) const
{
    // The header's file date and the current time are taken now, so each command gets a fresh date
    // rather than one from an earlier report.
    return buildReport(s, {doc_.caption(), doc_.path}, ui_.services().now());
}

void Printing::printOrPreview(ReportOutput output)
{
    ui_.guarded([&] {
        // The settings file is read on every call, so what the settings dialog wrote takes effect
        // at the next print or preview.
        Report report = makeReport(readPrintSettings(IniFile(toFsPath(paths_.iniPath))));
        switch (output) {
        case ReportOutput::Printer:
            printReport(report);
            break;
        case ReportOutput::Preview:
            previewReport(report);
            break;
        }
    });
}

void Printing::printReport(Report& report)
{
    QPrinter printer(QPrinter::HighResolution);
    applyReportToPrinter(report, printer);
    ReportPages pages = preparePages(report, *text_, printer);
    // Recorded before the dialog, which may change the printer and with it the resolution or
    // printable area.
    const PrinterLayout prepared = printerLayout(printer);
    proposeOutputFile(printer, doc_.path);
    // The dialog is offered pages 1 to pages.count(); an empty result returns without printing
    // anything.
    const std::optional<PrintChoice> choice = ui_.services().printDialog(ui_.owner(), printer, 1, pages.count());
    if (!choice)
        return;
    // The report keeps its paper on whatever printer was chosen; one that
    // prints nearer the edge or at another resolution breaks the pages anew.
    applyReportToPrinter(report, printer);
    // Only a changed layout costs a second preparation; otherwise the breaks found before the
    // dialog are used as they are.
    if (printerLayout(printer) != prepared)
        pages = preparePages(report, *text_, printer);
    try {
        // PrintError is caught here, so the ProgressScope has already been unwound when the error
        // box is shown.
        ProgressScope progress(QStringLiteral("印刷中"), printedPageCount(pages, *choice));
        printReportPages(printer, report, *text_, pages, *choice, [&](int64_t printed) { progress.step(printed); });
    } catch (const PrintError& e) {
        ui_.showError(e.message());
    }
}

void Printing::previewReport(Report& report)
{
    // Keeps one preview open at a time: an earlier window is closed and deleted before the new one
    // is made.
    closePreview();
    QPrinter printer(QPrinter::HighResolution);
    applyReportToPrinter(report, printer);
    const MmRect printable = printableArea(printer);
    // The rebuild function copies the settings and printable area rather than keeping this Report
    // or printer, which die with this call. It captures `this`, and the destructor's closePreview
    // deletes the window before this object goes.
    auto build = [this, settings = report.settings, printable] {
        Report r = makeReport(settings);
        r.geometry = layoutReport(settings, printable);
        return r;
    };
    // The preview draws at this printer's horizontal logical DPI, taken now, before the printer is
    // destroyed at the end of the function.
    preview_ = new ReportPreviewWindow(*text_, build, printer.logicalDpiX());
    ui_.services().showModeless(preview_);
}

void Printing::closePreview()
{
    // preview_ is a QPointer, so a window already destroyed elsewhere reads as null and is not
    // deleted twice.
    if (preview_) {
        preview_->close();
        delete preview_;
    }
}

void Printing::editPrintSettings()
{
    // The manual opens over whichever window the dialog passes in, so help asked for from the
    // dialog stays above the dialog.
    const auto showManual = [this](QWidget* owner) {
        showManualPage(ui_, paths_, owner, QStringLiteral("yamabk_etc1.html"));
    };
    ui_.guarded([&] { runPrintSettingsDialog(toFsPath(paths_.iniPath), ui_.services(), showManual, ui_.owner()); });
}

void Printing::plainPrint()
{
    // The notice dialog calls setupAndPrintPlain with an owner window; the bool it gets back tells
    // it whether the print went ahead.
    PrintNoticeDialog notice([this](QWidget* owner) { return setupAndPrintPlain(owner); }, ui_.owner());
    ui_.services().exec(&notice);
}

bool Printing::setupAndPrintPlain(QWidget* owner)
{
    // Created on first use and kept, so the choices made in printerSetup carry over to the next
    // plain print.
    if (!plainPrinter_)
        plainPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *plainPrinter_;
    // The job name is set on every run because the document may have been renamed or saved since
    // the last plain print.
    printer.setDocName(doc_.caption());
    proposeOutputFile(printer, doc_.path);
    if (!ui_.services().printerSetup(owner, printer))
        return false;
    try {
        // Unlike the report print, progress here is measured in the text's length, as printPlain
        // reports how far into the text it has reached.
        ProgressScope progress(QStringLiteral("印刷中"), text_->length());
        printPlain(printer, *text_, [&](int64_t reached) { progress.step(reached); });
    } catch (const PrintError& e) {
        // Shown over the given owner rather than the main window; false then tells the caller that
        // the print did not complete.
        ui_.services().error(owner, ui_.appTitle, e.message());
        return false;
    }
    return true;
}

} // namespace yb
