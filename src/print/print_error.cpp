#include "print/print_error.h"

#include "platform/file_errors.h"

#include <QFile>
#include <QPrinter>

namespace yb {

namespace {

// The system's reason why the file cannot be written, found by trying; a
// file that did not exist before is not left behind.
QString fileWriteReason(const QString& path)
{
    QFile file(path);
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return QStringLiteral("書き込みに失敗しました");
}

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
        return createFailureText(file, fileWriteReason(file));
    return QStringLiteral("%1 で印刷を開始できません").arg(printerLabel(printer));
}

QString printEngineFailure(const QPrinter& printer)
{
    return QStringLiteral("%1 への印刷中にエラーが発生しました").arg(printerLabel(printer));
}

} // namespace yb
