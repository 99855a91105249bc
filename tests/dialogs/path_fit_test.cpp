/*
 * Tests shortenPathToWidth, which fits a folder path into a pixel width by replacing leading
 * folders with "/.../". Widths are measured with the program's default font at 12 pixels. A path
 * that already fits, including an empty one, comes back unchanged.
 */
#include "dialogs/path_fit.h"

#include "common/font_names.h"
#include "platform/fonts.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

QFontMetrics metrics()
{
    yb::installFontSubstitutions();
    QFont f(yb::defaultFontFace());
    f.setPixelSize(12);
    return QFontMetrics(f);
}

TEST(PathFit, ShortPathStays)
{
    const QFontMetrics m = metrics();
    EXPECT_EQ(yb::shortenPathToWidth(QStringLiteral("/home/u/"), m, 220), QStringLiteral("/home/u/"));
    EXPECT_EQ(yb::shortenPathToWidth(QString(), m, 220), QString());
}

TEST(PathFit, LeadingFoldersGiveWayUntilItFits)
{
    const QFontMetrics m = metrics();
    const QString path = QStringLiteral("/home/someone/書類/プロジェクト/二〇二四年/バックアップ/文書/");
    // Without this guard, a path that already fit would pass without being shortened.
    ASSERT_GT(m.horizontalAdvance(path), 220);
    const QString shown = yb::shortenPathToWidth(path, m, 220);
    EXPECT_LE(m.horizontalAdvance(shown), 220);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/.../"))) << shown.toStdString();
    EXPECT_TRUE(path.endsWith(shown.mid(5))) << shown.toStdString();
    // No more was dropped than needed: the step before did not fit.
    const QString rest = shown.mid(5);
    // Rebuilds the next longer candidate. For example, path "/a/b/c/" shown as "/.../c/" gives
    // rest "c/", before "/a/b" and previous "/.../b/c/".
    const QString before = path.left(path.size() - rest.size() - 1);
    const QString previous = QStringLiteral("/.../") + before.section(QLatin1Char('/'), -1) + QLatin1Char('/') + rest;
    EXPECT_GT(m.horizontalAdvance(previous), 220) << previous.toStdString();
}

TEST(PathFit, AWiderBoxKeepsMore)
{
    const QFontMetrics m = metrics();
    const QString path = QStringLiteral("/home/someone/documents/projects/2024/backups/letters/");
    const QString narrow = yb::shortenPathToWidth(path, m, 120);
    const QString wide = yb::shortenPathToWidth(path, m, 220);
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_LE(m.horizontalAdvance(narrow), 120);
    EXPECT_LE(m.horizontalAdvance(wide), 220);
}

} // namespace
