// The file-type filter shared by the open and save dialogs, built from the
// extension list "ymbkext.txt": each entry is both the description and the
// pattern of one filter.
#pragma once

#include "common/list_file.h"

#include <QString>
#include <QStringList>

namespace yb {

// The filter used when the extension list is empty, and until the first build.
QString defaultFileFilter();

// "desc|pattern|desc|pattern..." with every entry (Shift-JIS bytes) used as
// both the description and the pattern, in list order; the default filter
// for an empty list.
QString buildFileFilters(const StringList& lines);

// The filter string split into the {description, pattern, ...} pairs the file
// dialogs take. A description left without a pattern is dropped.
QStringList splitFilterString(const QString& filter);

} // namespace yb
