/*
 * Decides whether the folder the user chose may be handed back, and words the warning when it may
 * not. checkChosenFolder runs its checks in a fixed order: Shift-JIS conversion, byte length,
 * sameness with the program's own folder, then presence of the file. The first check that fails
 * gives the verdict, and only an accepted folder carries its bytes. refusalText turns a verdict
 * into the message shown, and isSameFolder compares first by text and then by the canonical path
 * on disk.
 */
#include "plugins/folderpick/folder_check.h"

#include "common/folder_path.h"
#include "platform/plugin_interface.h"
#include "plugins/support/library_text.h"
#include "plugins/support/sjis_args.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace yb::plugin {

namespace {

// A bare file name: nothing that could reach out of the folder.
bool isPlainFileName(const QString& name)
{
    // Rejects an empty name, "." and "..", and any separator of either kind, so the joined path
    // can only name an entry directly inside the chosen folder.
    return !name.isEmpty() && name != QLatin1StringView(".") && name != QLatin1StringView("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

bool isSameFolder(const QString& a, const QString& b)
{
    const QLocale locale;
    // Both sides get one trailing separator and the default locale's lower case, so a missing
    // separator or a difference in letter case alone never makes two paths differ.
    if (locale.toLower(withOneTrailingSeparator(a)) == locale.toLower(withOneTrailingSeparator(b)))
        return true;
    const QString realA = QFileInfo(QDir::fromNativeSeparators(a)).canonicalFilePath();
    const QString realB = QFileInfo(QDir::fromNativeSeparators(b)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing folder never matches
    // here, not even another missing one.
    return !realA.isEmpty() && locale.toLower(realA) == locale.toLower(realB);
}

FolderCheck checkChosenFolder(const QString& chosen, const QString& ownFolder, const QString& fileName,
                              std::size_t maxBytes)
{
    // nullopt means the path has no exact Shift-JIS form.
    std::optional<std::string> bytes = exactSjis(chosen);
    if (!bytes)
        return {FolderVerdict::NotSjis, {}};
    // Measured in Shift-JIS bytes, not characters: 200 two-byte characters take 400 bytes.
    if (bytes->size() > maxBytes)
        return {FolderVerdict::TooLong, {}};
    if (isSameFolder(chosen, ownFolder))
        return {FolderVerdict::OwnFolder, {}};
    const QString file = QDir(QDir::fromNativeSeparators(chosen)).filePath(fileName);
    // Short-circuiting keeps an unplain name from ever being used; such a name, or a directory of
    // that name, counts as missing.
    if (!isPlainFileName(fileName) || !QFileInfo(file).isFile())
        return {FolderVerdict::FileMissing, {}};
    return {FolderVerdict::Accepted, std::move(*bytes)};
}

QString refusalText(FolderVerdict verdict, const QString& chosen, const QString& fileName, std::size_t maxBytes)
{
    switch (verdict) {
    case FolderVerdict::Accepted:
        return {};
    case FolderVerdict::NotSjis:
        return pathNotSjisText(chosen);
    case FolderVerdict::TooLong:
        return pathTooLongText(chosen, maxBytes);
    case FolderVerdict::OwnFolder:
        return text("移行\"元\"として、旧データ（") + fileName + text("）のある") + text("\r\n\r\n")
               + text("別のフォルダ　を選択して下さい！");
    case FolderVerdict::FileMissing:
        return text("指定したフォルダには ") + fileName + text(" が見つかりません");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace yb::plugin
