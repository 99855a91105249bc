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
// The text that fits the error's kind, its reason in Japanese.
QString fileErrorText(const FileError& error);

// The cause of a system error (errno) as the program tells it: Japanese for
// the causes users meet (no permission, a full disk, a read-only file
// system, a missing file or folder, a folder where a file was expected...),
// the error's number for any other.
QString systemErrorText(int code);

// Why the file cannot be written, found by trying to open it for writing; a
// file that did not exist before is not left behind.
QString writeFailureReason(const QString& path);

// A path as the user knows it: undecodable names never throw.
QString pathToQString(const std::filesystem::path& path);

} // namespace yb
