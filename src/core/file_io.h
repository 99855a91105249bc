// Whole-file reading and crash-safe writing. Plain C++, no Qt.
#pragma once

#include "core/file_access.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace yb {

// A file that could not be opened, read, created or written. `reason` is the
// system's text for the error (strerror of errno); `code` is errno itself,
// so the user can be told the cause in the program's own words (0 when only
// a text is known).
//
// Changed: a document read lazily from its file (see file_blocks.h) found
// the file changed by another program since it was opened, so the bytes it
// had not read yet are no longer the ones it opened (SourceChangedError).
class FileError : public std::runtime_error {
public:
    enum class Kind { Open, Create, Changed };
    FileError(Kind kind, std::filesystem::path path, int code);
    FileError(Kind kind, std::filesystem::path path, int code, std::string reason);
    FileError(Kind kind, std::filesystem::path path, std::string reason);
    Kind kind() const { return kind_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    int code() const { return code_; }

private:
    Kind kind_;
    std::filesystem::path path_;
    std::string reason_;
    int code_ = 0;
};

// How a save reached the disk.
enum class SaveMethod {
    // Written beside the file and renamed over it: a crash or a kill leaves
    // the old file or the new one, whole.
    Replaced,
    // Written over the file itself, because no file could be made beside it
    // (a folder the user may not write, holding a file the user may): a
    // crash in the middle can leave the file half written.
    InPlace,
};

// Reads the whole file; throws FileError(Open) on failure.
std::string readWholeFile(const std::filesystem::path& path);

// Writes `pieces` in order to a temporary file in the same folder, flushes it
// to disk and only then renames it over `path`. The old file's permissions are
// kept. On any failure the old file is left as it was, the temporary file is
// removed, and FileError(Create) is thrown.
//
// Where the folder refuses the temporary file (no permission) but the file
// exists and may be written, the pieces are kept in memory instead and, once
// all of them are there, written over the file itself at commit: room for
// the new length is reserved first, so a full disk stops the save before the
// file is touched, and the file is cut to the new length and flushed. Such
// a save is not crash-safe; commit reports it as SaveMethod::InPlace.
//
// The temporary file is named for what it is: for "memo.txt" it is
// ".memo.txt.yamabuki-save-XXXXXX.tmp" (six random letters or digits; a name
// longer than 200 bytes is cut to 180 and followed by "~" and eight hex
// digits of a hash of the whole name). While a save runs, the writer holds a
// lock on its temporary file. A save that was killed before its rename
// leaves its temporary file behind, unlocked; the next save of the same file
// removes every such leftover of that file, and nothing else: only regular
// files whose names match the pattern for that very file name and that no
// running save holds.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path);
    ~AtomicFileWriter(); // removes the temporary file unless committed
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    // Appends bytes [offset, offset + n) of `source` (held open for
    // reading), copied by the system where it can (see
    // os::File::copyInSystem) and else through a buffer; Memory always
    // takes the buffer. Returns the bytes appended: fewer than n only when
    // the source ends first. The caller checks that the source is what it
    // should be, before and after. Throws FileError(Create) on an error.
    enum class CopyRoute { System, Memory };
    int64_t copyFrom(const os::File& source, int64_t offset, int64_t n, CopyRoute route = CopyRoute::System);
    SaveMethod commit();

    // Gives the save up: removes the temporary file and throws
    // FileError(Create) with `reason`; for a writer's user that finds the
    // bytes it was writing wrong.
    [[noreturn]] void abandon(const std::string& reason);

private:
    // Throws FileError(Create) for the last system error, after removing the
    // temporary file.
    [[noreturn]] void abandonWithLastError();

    std::filesystem::path path_;
    std::filesystem::path tmp_;
    os::File file_;
    bool committed_ = false;
    bool inPlace_ = false;
    std::string pending_;   // what an in-place save will write
};

SaveMethod writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The part of a temporary file's name that names the file it saves
// ("." + name, or the shortened form above), and whether a folder entry is
// a temporary file of a save of `fileName`. For tests and diagnostics.
std::string saveTempStem(const std::string& fileName);
bool isSaveTempName(const std::string& entry, const std::string& fileName);

} // namespace yb
