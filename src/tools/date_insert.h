// The Insert menu: the date in the Western or the Japanese-era calendar, the
// time, and the one-shot insertion of the first registered word (the first
// line of "ymbktang.txt"). Each replaces the editor's selection through the
// journalled replace, so undo takes the text out and brings the selection
// back. The clock is read through the modal seam, so tests fix the time.
#pragma once

#include "tools/date_format.h"

#include <string>
#include <string_view>

namespace yb {

class EditorView;
class CommandUi;
struct AppPaths;

// The first line of a file's bytes: up to the first CR or LF, or all of it.
std::string firstLineOf(std::string_view bytes);

class DateInsert {
public:
    DateInsert(EditorView* editor, CommandUi& ui, const AppPaths& paths);

    // A value outside the enum inserts nothing.
    void insertDate(DatePattern pattern);
    // A missing or unreadable word file is reported and nothing is inserted.
    void quickInsert();

private:
    EditorView* ed_;
    CommandUi& ui_;
    const AppPaths& paths_;
};

} // namespace yb
