/*
 * Puts dates, times and the first registered word into the editor by replacing its selection with
 * Shift-JIS bytes. The clock and error display come from the CommandUi, and the word file's place
 * from AppPaths.
 */
#include "tools/date_insert.h"

#include "common/app_paths.h"
#include "common/qt_sjis.h"
#include "core/file_io.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "tools/date_format.h"

#include <QDateTime>
#include <QFileInfo>

namespace yb {

std::string firstLineOf(std::string_view bytes)
{
    // npos when there is no line end, so substr keeps all of it; empty bytes give an empty line.
    const size_t end = bytes.find_first_of("\r\n");
    return std::string(bytes.substr(0, end));
}

DateInsert::DateInsert(EditorView* editor, CommandUi& ui, const AppPaths& paths)
    : ed_(editor), ui_(ui), paths_(paths)
{
}

void DateInsert::insertDate(DatePattern pattern)
{
    if (pattern != DatePattern::Western && pattern != DatePattern::Era && pattern != DatePattern::Time)
        return;
    // Read once, so date and weekday come from the same moment.
    const QDateTime now = ui_.services().now();
    const QDate d = now.date();
    const QTime t = now.time();
    const LocalMoment m{d.year(), d.month(), d.day(), t.hour(), t.minute()};
    ed_->setSelText(formatMoment(pattern, m));
}

void DateInsert::quickInsert()
{
    const QString path = paths_.file(QStringLiteral("ymbktang.txt"));
    if (!QFileInfo(path).isFile()) {
        ui_.showError(QStringLiteral("ファイル \"") + path + QStringLiteral("\" が見つかりません"));
        return;
    }
    std::string line;
    // Nothing is inserted when guarded returns false.
    if (!ui_.guarded([&] { line = firstLineOf(readWholeFile(toFsPath(path))); }))
        return;
    ed_->setSelText(line);
}

} // namespace yb
