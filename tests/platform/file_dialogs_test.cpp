/*
 * Checks how a file-dialog request becomes a Qt file dialog. qtNameFilters pairs description and
 * pattern entries into Qt name filters. configureFileDialog applies the filters, folder, name and
 * mode for open or save. chosenFilterIndex maps the dialog's selected filter back to a pair index.
 * The tests force Qt's own dialog so its state can be read back without a native window.
 */
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace yb;

namespace {

// Three description/pattern pairs whose descriptions equal their patterns, so each Qt filter shows
// the pattern list twice, e.g. the second pair gives "*.log;*.csv (*.log *.csv)".
FileDialogRequest extensionsRequest()
{
    FileDialogRequest req;
    req.filters = {QStringLiteral("*.txt"), QStringLiteral("*.txt"),
                   QStringLiteral("*.log;*.csv"), QStringLiteral("*.log;*.csv"),
                   QStringLiteral("*.*"), QStringLiteral("*.*")};
    return req;
}

} // namespace

TEST(FileDialogs, NameFiltersFromDescriptionPatternPairs)
{
    // A description that is a bare pattern gets its patterns appended in parentheses, with
    // semicolons turned into spaces. A description that already carries a parenthesised pattern is
    // kept as it is. An unpaired trailing entry is dropped, and an empty list gives no filters.
    const struct { QStringList in; QStringList out; } cases[] = {
        {{QStringLiteral("*.txt"), QStringLiteral("*.txt")}, {QStringLiteral("*.txt (*.txt)")}},
        {{QStringLiteral("*.htm;*.html"), QStringLiteral("*.htm;*.html")}, {QStringLiteral("*.htm;*.html (*.htm *.html)")}},
        {{QStringLiteral("テキストファイル(*.txt)"), QStringLiteral("*.txt"),
          QStringLiteral("すべてのファイル(*.*)"), QStringLiteral("*.*")},
         {QStringLiteral("テキストファイル(*.txt)"), QStringLiteral("すべてのファイル(*.*)")}},
        {{QStringLiteral("文書"), QStringLiteral("*.txt"), QStringLiteral("lone")}, {QStringLiteral("文書 (*.txt)")}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtNameFilters(c.in), c.out) << c.in.join(QLatin1Char('|')).toStdString();
}

TEST(FileDialogs, OpenDialogSetUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogRequest req = extensionsRequest();
    // Zero-based, so this selects the second pair, the log/csv filter.
    req.filterIndex = 1;
    req.initialFolder = dir.path();
    req.fileName = QStringLiteral("*.txt");

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    configureFileDialog(dialog, req, false);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile) << "a missing name reaches the program's own warning";
    EXPECT_EQ(dialog.nameFilters(), qtNameFilters(req.filters));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("*.log;*.csv (*.log *.csv)"));
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    for (const QString& f : dialog.selectedFiles())
        EXPECT_FALSE(f.contains(QLatin1Char('*'))) << "a wildcard never stands in the name field";

    dialog.selectNameFilter(qtNameFilters(req.filters).at(2));
    // With a filter chosen in the dialog, the result is that filter's position among the pairs,
    // here 2 for the third.
    EXPECT_EQ(chosenFilterIndex(dialog, req, -1), 2);
}

TEST(FileDialogs, SaveDialogSetUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogRequest req = extensionsRequest();
    // The dialog then falls back to its first filter.
    req.filterIndex = 7;  // out of range: the dialog's own first filter
    req.fileName = dir.filePath(QStringLiteral("メモ.txt"));
    req.defaultSuffix = QStringLiteral(".txt");

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    configureFileDialog(dialog, req, true);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    // The request's leading dot is dropped, because Qt stores the suffix without it.
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("txt"));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "asks before overwriting";
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("*.txt (*.txt)"));
    // Given the out-of-range 7, chosenFilterIndex reports 0, the filter the dialog actually shows.
    EXPECT_EQ(chosenFilterIndex(dialog, req, 7), 0);
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath())
        << "a full name opens the dialog in its folder";
    EXPECT_EQ(dialog.selectedFiles().value(0), req.fileName);
}
