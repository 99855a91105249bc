// The two registered-character list files beside the program and the copies
// the registration dialog makes of them: a backup of both into another
// folder, and the import of one from another folder. Every copy is written
// crash-safely, so a failure leaves the old target file whole.
#pragma once

#include <QString>

#include <filesystem>

namespace yb {

// "ymbktomo1.txt" for list 1, "ymbktomo2.txt" for list 2.
QString registeredListFile(int list);

// Copies the file `name` from one folder to another, replacing the target
// only once the copy is complete. Throws FileError: Open naming the source,
// Create naming the target.
void copyListFile(const QString& fromFolder, const QString& toFolder, const QString& name);

// True when `chosen` is the program's folder: the same text once both are
// lower-cased, or the same folder on disk however it is spelt (links, "."
// and "..", letter case on a file system that ignores it).
bool isProgramFolder(const QString& chosen, const QString& appDir);

} // namespace yb
