// The main window with the printing commands driven through their buttons:
// print settings written into the settings file, the print dialog answered
// with output into a PDF file in the program folder, the PDF read back.
#pragma once

#include "main_window_fixture.h"

#include "common/ini_file.h"
#include "support/pdf_text.h"
#include "print/printing.h"

#include <QFile>
#include <QGuiApplication>
#include <QPrinter>

#include <functional>
#include <ostream>
#include <initializer_list>
#include <string>
#include <utility>

// Readable test failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace yb::testing {

class PrintTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ui.setNow(QDateTime(QDate(2007, 3, 5), QTime(15, 7)));
    }

    std::filesystem::path iniPath() const { return toFsPath(path(QStringLiteral("yamabk.ini"))); }

    // Writes PRN_SET keys into the settings file.
    void setPrn(std::initializer_list<std::pair<const char*, std::string>> keys) const
    {
        IniFile ini(iniPath());
        for (const auto& [key, value] : keys)
            ini.writeString("PRN_SET", key, value);
        ini.updateFile();
    }

    // Clicks the print button with the print dialog answered: output into
    // `pdf` (in the program folder), then `choose` works the dialog further.
    // Returns the PDF's path.
    QString printReport(const QString& pdf = QStringLiteral("report.pdf"),
                        std::function<void(QPrinter&)> choose = {})
    {
        const QString file = path(pdf);
        QFile::remove(file);
        ui.answerPrintDialog([file, choose](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            if (choose)
                choose(p);
            return true;
        });
        win->w.printButton->click();
        return file;
    }

    // Lines "行 0001 abc" and so on, CR LF after each.
    static std::string numberedLines(int n)
    {
        std::string text;
        for (int i = 1; i <= n; ++i) {
            char num[16];
            std::snprintf(num, sizeof num, "%04d", i);
            text += J("行 ") + num + " abc\r\n";
        }
        return text;
    }

    // The words of a page whose text is `text`.
    static std::vector<PdfWord> wordsOf(const PdfPage& page, const QString& text)
    {
        std::vector<PdfWord> out;
        for (const PdfWord& w : page.words)
            if (w.text == text)
                out.push_back(w);
        return out;
    }

    static bool busyCursorShown() { return QGuiApplication::overrideCursor() != nullptr; }
};

} // namespace yb::testing
