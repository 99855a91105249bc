// The texts of file errors shown to the user.
#pragma once

#include <QString>

#include <filesystem>

namespace yb {

class FileError;

// "ファイル "<path>". <reason> は開けません"
QString openFailureText(const QString& path, const QString& reason);
// "ファイル "<path>". <reason> を作成できません"
QString createFailureText(const QString& path, const QString& reason);
// A document read lazily from "<path>" found it changed by another program:
// what happened, and what can still be saved.
QString changedUnderneathText(const QString& path);
// The text that fits the error's kind.
QString fileErrorText(const FileError& error);

// A path as the user knows it: undecodable names never throw.
QString pathToQString(const std::filesystem::path& path);

} // namespace yb
