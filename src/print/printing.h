// The printing commands of the main window: the report print and its
// preview (printButton, tag 100, and previewButton, tag 200, both handled by
// printOrPreview), the print settings dialog (printSettingsButton) and the plain
// print (printItem "印刷２").
//
// Every report command reads section PRN_SET anew. The print prepares the
// pages first (only where each starts), so that the print dialog knows their
// number, then prints the chosen pages once per copy; the busy cursor shows
// while it prepares and prints, and a long run its progress ("印刷準備中 n%",
// "印刷中 n%"); both are taken back on every way out. A printer or engine
// error ends the command with the general error box. The preview window is
// not modal; one is open at a time, and closePreview() closes it (the main
// window does so when it closes).
#pragma once

#include "platform/print_choice.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace yb {

struct AppPaths;
class CommandUi;
struct DocumentState;
struct PrintSettings;
struct Report;
class ReportPreviewWindow;
class ReportText;

// Where the report built from the print settings goes.
enum class ReportOutput { Printer, Preview };

class Printing {
public:
    // text: the document's text as the report prints it.
    Printing(std::unique_ptr<ReportText> text, CommandUi& ui, const AppPaths& paths, const DocumentState& doc);
    ~Printing();

    // A value outside the enum builds the report and does nothing with it.
    void printOrPreview(ReportOutput output);
    void editPrintSettings();
    void plainPrint();

    void closePreview();
    ReportPreviewWindow* preview() const;

private:
    Report makeReport(const PrintSettings& s) const;
    void printReport(Report& report);
    void previewReport(Report& report);
    bool setupAndPrintPlain(QWidget* owner);

    std::unique_ptr<ReportText> text_;
    CommandUi& ui_;
    const AppPaths& paths_;
    const DocumentState& doc_;
    QPointer<ReportPreviewWindow> preview_;
    // The plain print's printer keeps the user's choices while the program runs.
    std::unique_ptr<QPrinter> plainPrinter_;
};

} // namespace yb
