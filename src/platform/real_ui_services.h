// The UiServices that show real windows.
#pragma once

#include "platform/ui_services.h"

namespace yb {

class RealUiServices : public UiServices {
public:
    MsgAnswer message(QWidget* owner, const MessageRequest& req) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, FileDialogRequest& req) override;
    std::optional<QString> saveFile(QWidget* owner, FileDialogRequest& req) override;
    // The Qt font dialog cannot limit its size list: a size outside
    // minSize..maxSize is brought to the nearest end of the range.
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize) override;
    std::optional<QString> browseFolder(QWidget* owner, const QString& title, const QString& initial) override;
    bool inputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value) override;
    // The platform's print dialog (QPrintDialog), with a page range and copies.
    std::optional<PrintChoice> printDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage) override;
    // QPrintDialog without a page range: it chooses the printer, and its
    // printer properties paper and orientation (QPageSetupDialog has no
    // printer choice).
    bool printerSetup(QWidget* owner, QPrinter& printer) override;
    int exec(QDialog* dialog) override;
    void showModeless(QWidget* window) override;
    LibraryLoad loadLibrary(const QString& path) override;
    bool openExternally(const QString& target, QString* error) override;
    QDateTime now() override;
};

// The font with its point size brought into minSize..maxSize; a font sized
// in pixels is left as it is.
QFont clampFontSize(QFont font, int minSize, int maxSize);

} // namespace yb
