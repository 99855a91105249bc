/*
 * Builds the user messages carried by PrintError. printerLabel names the output file when there is
 * one, else the printer. A start failure with output to a file reuses the file-creation text,
 * together with the reason writing that file fails.
 */
#include "print/print_error.h"

#include "platform/file_errors.h"

#include <QPrinter>

namespace yb {

namespace {

QString printerLabel(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? QStringLiteral("プリンタ \"%1\"").arg(printer.printerName())
                                              : QStringLiteral("ファイル \"%1\"").arg(printer.outputFileName());
}

} // namespace

QString printStartFailure(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    if (!file.isEmpty())
        return createFailureText(file, writeFailureReason(file));
    return QStringLiteral("%1 で印刷を開始できません").arg(printerLabel(printer));
}

QString printEngineFailure(const QPrinter& printer)
{
    return QStringLiteral("%1 への印刷中にエラーが発生しました").arg(printerLabel(printer));
}

} // namespace yb
