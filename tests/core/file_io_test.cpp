#include "core/file_io.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/refused_temp_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using yb::FileError;
using yb::testing::FileSizeLimit;

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "yb-io-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }

    // Names in the folder, to prove no temporary file is left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

void writeRaw(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

mode_t permissions(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// System calls this program can make fail, as some file systems do; they
// stand in for the C library's own, which they call otherwise.
int gFailFolderSync = 0; // errno for fsync of a folder
int gFailChmod = 0;      // errno for fchmod
int gFailedFolderSyncs = 0;

} // namespace

extern "C" int fsync(int fd)
{
    struct stat st {};
    if (gFailFolderSync != 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ++gFailedFolderSyncs;
        errno = gFailFolderSync;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {
int gFailFallocate = 0;  // error number posix_fallocate returns
} // namespace

extern "C" int posix_fallocate(int fd, off_t offset, off_t len)
{
    if (gFailFallocate != 0)
        return gFailFallocate;
    static const auto real = reinterpret_cast<int (*)(int, off_t, off_t)>(::dlsym(RTLD_NEXT, "posix_fallocate"));
    return real(fd, offset, len);
}

extern "C" int fchmod(int fd, mode_t mode)
{
    if (gFailChmod != 0) {
        errno = gFailChmod;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(int, mode_t)>(::dlsym(RTLD_NEXT, "fchmod"));
    return real(fd, mode);
}

namespace {
// How copy_file_range behaves: as the system's (0), failing with this errno
// once `gCopyFailAfter` bytes have been copied, or copying nothing at all
// (as some file systems do) when gCopyNothing is set.
int gFailCopy = 0;
int64_t gCopyFailAfter = 0;
bool gCopyNothing = false;
int gCopyCalls = 0;
int64_t gCopiedBySystem = 0;
} // namespace

extern "C" ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length,
                                   unsigned int flags)
{
    ++gCopyCalls;
    if (gCopyNothing)
        return 0;
    if (gFailCopy != 0) {
        if (gCopiedBySystem >= gCopyFailAfter) {
            errno = gFailCopy;
            return -1;
        }
        length = std::min<size_t>(length, static_cast<size_t>(gCopyFailAfter - gCopiedBySystem));
    }
    using Real = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "copy_file_range"));
    const ssize_t n = real(in, inOffset, out, outOffset, length, flags);
    if (n > 0)
        gCopiedBySystem += n;
    return n;
}

namespace {

// Sets a failure for the scope of a test.
struct FailScope {
    int& what;
    FailScope(int& w, int err) : what(w) { what = err; }
    ~FailScope() { what = 0; }
};

} // namespace

TEST(FileIo, ReadsExactBytes)
{
    TempDir dir;
    const std::string bytes("a\0b\r\n\x95\x5C\xFF", 8);
    writeRaw(dir.path / "f", bytes);
    EXPECT_EQ(yb::readWholeFile(dir.path / "f"), bytes);
}

TEST(FileIo, ReadErrorNamesPathAndReason)
{
    TempDir dir;
    const fs::path missing = dir.path / "missing.txt";
    try {
        yb::readWholeFile(missing);
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::Open);
        EXPECT_EQ(e.path(), missing);
        EXPECT_EQ(e.reason(), std::strerror(ENOENT));
        EXPECT_EQ(std::string(e.what()), missing.string() + ": " + std::strerror(ENOENT));
    }
    EXPECT_THROW(yb::readWholeFile(dir.path), FileError); // a folder
}

TEST(FileIo, NewFileGetsDefaultPermissions)
{
    TempDir dir;
    const mode_t old = ::umask(027);
    yb::writeFileAtomically(dir.path / "new.txt", "hello");
    ::umask(old);
    EXPECT_EQ(yb::readWholeFile(dir.path / "new.txt"), "hello");
    EXPECT_EQ(permissions(dir.path / "new.txt"), 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"new.txt"});
}

TEST(FileIo, ReplacingKeepsPermissions)
{
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    for (mode_t mode : {0600, 0644, 0755}) {
        writeRaw(target, "old text");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        yb::writeFileAtomically(target, "new text");
        EXPECT_EQ(yb::readWholeFile(target), "new text");
        EXPECT_EQ(permissions(target), mode);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
    }
}

TEST(FileIo, WritesThroughASymbolicLink)
{
    TempDir dir;
    writeRaw(dir.path / "real.txt", "old");
    fs::create_symlink("real.txt", dir.path / "link.txt");
    yb::writeFileAtomically(dir.path / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));
    EXPECT_EQ(yb::readWholeFile(dir.path / "real.txt"), "new");
}

TEST(FileIo, UncreatableTargetsThrowAndLeaveNothing)
{
    TempDir dir;
    writeRaw(dir.path / "plain", "x");
    // Tests may run as root, where folder permissions do not stop a write;
    // a path below a regular file and a missing folder fail for everyone.
    for (const fs::path& bad : {dir.path / "plain" / "a.txt", dir.path / "missing" / "a.txt"}) {
        try {
            yb::writeFileAtomically(bad, "data");
            FAIL() << bad;
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Create);
            EXPECT_FALSE(e.reason().empty());
            EXPECT_EQ(std::string(e.what()).rfind(bad.string() + ": ", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"plain"});
    EXPECT_EQ(yb::readWholeFile(dir.path / "plain"), "x");
}

TEST(FileIo, WriteProtectedFileIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    TempDir dir;
    const fs::path target = dir.path / "ro.txt";
    writeRaw(target, "keep");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_THROW(yb::writeFileAtomically(target, "new"), FileError);
    EXPECT_EQ(yb::readWholeFile(target), "keep");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ro.txt"});
}

TEST(FileIo, FailureWhileWritingKeepsTheOldFile)
{
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    writeRaw(target, "the old content");

    // A file-size limit makes write() fail part-way, as a full disk would.
    bool threw = false;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        try {
            yb::writeFileAtomically(target, std::string(100000, 'n'));
        } catch (const FileError& e) {
            threw = true;
            EXPECT_EQ(e.kind(), FileError::Kind::Create);
            EXPECT_EQ(e.reason(), std::strerror(EFBIG));
        }
    }

    EXPECT_TRUE(threw);
    EXPECT_EQ(yb::readWholeFile(target), "the old content");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
}

TEST(FileIo, UncommittedWriterLeavesTheOldFile)
{
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    writeRaw(target, "old");
    {
        yb::AtomicFileWriter writer(target);
        writer.write("half of the new ");
    }
    EXPECT_EQ(yb::readWholeFile(target), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
}

TEST(FileIo, WriterWritesPiecesInOrder)
{
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    yb::AtomicFileWriter writer(target);
    writer.write("one ");
    writer.write("");
    writer.write(std::string(70000, 'z'));
    writer.write(" two");
    writer.commit();
    EXPECT_EQ(yb::readWholeFile(target), "one " + std::string(70000, 'z') + " two");
    EXPECT_THROW(writer.write("more"), FileError); // committed writers take no more
}

// Once the new file has replaced the old one, the save has happened: a
// folder that cannot be synced, whatever the error, does not make it fail.
TEST(FileIo, FolderSyncFailureAfterTheRenameIsNoFailure)
{
    for (const int err : {EIO, EINVAL, EROFS, EACCES}) {
        SCOPED_TRACE(std::strerror(err));
        TempDir dir;
        const fs::path target = dir.path / "doc.txt";
        writeRaw(target, "old");
        FailScope fail(gFailFolderSync, err);
        const int failedBefore = gFailedFolderSyncs;
        EXPECT_NO_THROW(yb::writeFileAtomically(target, "new"));
        EXPECT_GT(gFailedFolderSyncs, failedBefore) << "the folder sync was tried";
        EXPECT_EQ(yb::readWholeFile(target), "new");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
    }
}

// A file system that refuses permission changes (EPERM) still takes the
// save; any other failure to set them stops it before the old file is
// touched.
TEST(FileIo, RefusedPermissionChangeStillSaves)
{
    struct Case {
        int err;
        bool saves;
    };
    for (const Case c : {Case{EPERM, true}, Case{EIO, false}, Case{EROFS, false}}) {
        SCOPED_TRACE(std::strerror(c.err));
        TempDir dir;
        const fs::path target = dir.path / "doc.txt";
        writeRaw(target, "old");
        {
            FailScope fail(gFailChmod, c.err);
            if (c.saves)
                EXPECT_NO_THROW(yb::writeFileAtomically(target, "new"));
            else
                EXPECT_THROW(yb::writeFileAtomically(target, "new"), FileError);
        }
        EXPECT_EQ(yb::readWholeFile(target), c.saves ? "new" : "old");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
    }
    // Where permissions can be set they are kept (the same path as above).
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    writeRaw(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    yb::writeFileAtomically(target, "new");
    EXPECT_EQ(permissions(target), 0640u);
}

TEST(FileIo, TemporaryFileIsNamedForTheFileItSaves)
{
    TempDir dir;
    const fs::path target = dir.path / "memo.txt";
    {
        yb::AtomicFileWriter writer(target);
        writer.write("new");
        const std::vector<std::string> names = dir.names();
        ASSERT_EQ(names.size(), 1u);
        const std::string& tmp = names[0];
        EXPECT_TRUE(tmp.starts_with(".memo.txt.yamabuki-save-")) << tmp;
        EXPECT_TRUE(tmp.ends_with(".tmp")) << tmp;
        EXPECT_TRUE(yb::isSaveTempName(tmp, "memo.txt")) << tmp;
        EXPECT_FALSE(yb::isSaveTempName(tmp, "memo.tx")) << tmp;
    }
    EXPECT_TRUE(dir.names().empty()) << "an abandoned save removes its own file";
}

// A save killed before its rename leaves its temporary file; the next save
// of that file removes it and leaves everything else alone.
TEST(FileIo, NextSaveRemovesLeftoversOfThatFileOnly)
{
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    writeRaw(target, "old");
    const std::vector<std::string> leftovers = {
        ".doc.txt.yamabuki-save-AbC123.tmp",
        ".doc.txt.yamabuki-save-zzzzzz.tmp",
    };
    const std::vector<std::string> others = {
        ".doc.txt.yamabuki-save-AbC12.tmp",      // five letters
        ".doc.txt.yamabuki-save-AbC1234.tmp",    // seven
        ".doc.txt.yamabuki-save-AbC-23.tmp",     // not a letter or digit
        ".doc.txt.yamabuki-save-AbC123.tmp.bak",
        ".doc.txt.yamabuki-save-AbC123.TMP",
        "doc.txt.yamabuki-save-AbC123.tmp",      // no leading dot
        ".doc.txtx.yamabuki-save-AbC123.tmp",    // another file's
        ".oc.txt.yamabuki-save-AbC123.tmp",
        ".doc.txt.yb-AbC123",
        "notes.txt",
    };
    for (const auto& n : leftovers)
        writeRaw(dir.path / n, "leftover");
    for (const auto& n : others)
        writeRaw(dir.path / n, "keep");
    // Not regular files, or held by a save that is still running: kept.
    const std::string folder = ".doc.txt.yamabuki-save-Folder.tmp";
    const std::string link = ".doc.txt.yamabuki-save-SymLnk.tmp";
    const std::string running = ".doc.txt.yamabuki-save-Runnin.tmp";
    fs::create_directory(dir.path / folder);
    writeRaw(dir.path / folder / "inside", "keep");
    fs::create_symlink("notes.txt", dir.path / link);
    writeRaw(dir.path / running, "being written");
    const int held = ::open((dir.path / running).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    yb::writeFileAtomically(target, "new");
    ::close(held);

    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"doc.txt", folder, link, running});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.names(), expected);
    EXPECT_EQ(yb::readWholeFile(target), "new");
    EXPECT_EQ(yb::readWholeFile(dir.path / "notes.txt"), "keep");
    EXPECT_EQ(yb::readWholeFile(dir.path / folder / "inside"), "keep");
}

TEST(FileIo, LongNamesGetShortTemporaryNamesOfTheirOwn)
{
    TempDir dir;
    const std::string a = std::string(230, 'a') + "1.txt";
    const std::string b = std::string(230, 'a') + "2.txt";
    EXPECT_NE(yb::saveTempStem(a), yb::saveTempStem(b));
    const std::string leftoverOfA = yb::saveTempStem(a) + ".yamabuki-save-AbC123.tmp";
    EXPECT_LE(leftoverOfA.size(), 255u);
    EXPECT_TRUE(yb::isSaveTempName(leftoverOfA, a));
    EXPECT_FALSE(yb::isSaveTempName(leftoverOfA, b));

    writeRaw(dir.path / leftoverOfA, "leftover of a");
    yb::writeFileAtomically(dir.path / b, "b");
    EXPECT_TRUE(fs::exists(dir.path / leftoverOfA)) << "another file's leftover stays";
    yb::writeFileAtomically(dir.path / a, "a");
    EXPECT_FALSE(fs::exists(dir.path / leftoverOfA));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{a, b}));
}

// ---- a folder that refuses the temporary file --------------------------------

namespace {

struct FileIdentity {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return {st.st_dev, st.st_ino};
}

} // namespace

// The folder may not be written but the file may: the file is written over
// in place, to the new length, keeping the file itself with its owner and
// permissions, and the save says it was not crash-safe.
TEST(FileIo, AFolderThatRefusesTheTemporaryFileGetsTheFileWrittenInPlace)
{
    for (const int err : {EACCES, EPERM}) {
        for (const std::string& text : {std::string(50000, 'L'), std::string("short")}) {
            SCOPED_TRACE(std::string(std::strerror(err)) + ", " + std::to_string(text.size()) + " bytes");
            TempDir dir;
            const fs::path target = dir.path / "doc.txt";
            writeRaw(target, std::string(1000, 'o'));
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
            const FileIdentity before = identity(target);
            const yb::testing::RefuseTempFilesIn refuse(dir.path.string(), err);
            const int refusedBefore = yb::testing::gRefusedTempFiles;
            EXPECT_EQ(yb::writeFileAtomically(target, text), yb::SaveMethod::InPlace);
            EXPECT_GT(yb::testing::gRefusedTempFiles, refusedBefore) << "the temporary file was tried first";
            EXPECT_EQ(yb::readWholeFile(target), text);
            EXPECT_EQ(identity(target), before) << "the same file, written over";
            EXPECT_EQ(permissions(target), 0640u);
            EXPECT_EQ(dir.names(), std::vector<std::string>{"doc.txt"});
        }
    }
}

// Nothing reaches the file before the last piece is in: a writer given up
// half way leaves it as it was.
TEST(FileIo, AnInPlaceSaveWritesOnlyAtCommit)
{
    TempDir dir;
    const fs::path target = dir.path / "doc.txt";
    writeRaw(target, "the old content");
    const yb::testing::RefuseTempFilesIn refuse(dir.path.string(), EACCES);
    {
        yb::AtomicFileWriter writer(target);
        writer.write("new ");
        writer.write(std::string(70000, 'z'));
        EXPECT_EQ(yb::readWholeFile(target), "the old content");
    }
    EXPECT_EQ(yb::readWholeFile(target), "the old content");

    yb::AtomicFileWriter writer(target);
    writer.write("one ");
    writer.write(" two");
    EXPECT_EQ(writer.commit(), yb::SaveMethod::InPlace);
    EXPECT_EQ(yb::readWholeFile(target), "one  two");
    EXPECT_THROW(writer.write("more"), FileError);
    EXPECT_THROW(writer.commit(), FileError);
}

// Writing in place is only for a folder that refuses the file: a new file,
// a full disk or a read-only file system are errors as before, and a disk
// without room for the longer text stops the save before the file is touched.
TEST(FileIo, InPlaceOnlyWhereItIsSound)
{
    struct Case {
        const char* what;
        bool exists;
        int tempError;
        int fallocateError;
        int expected;
    };
    const Case cases[] = {
        {"a new file in a folder that refuses it", false, EACCES, 0, EACCES},
        {"a full disk", true, ENOSPC, 0, ENOSPC},
        {"a read-only file system", true, EROFS, 0, EROFS},
        {"no room for the longer text", true, EACCES, ENOSPC, ENOSPC},
        {"a size limit", true, EACCES, EFBIG, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = dir.path / "doc.txt";
        if (c.exists)
            writeRaw(target, "old");
        const yb::testing::RefuseTempFilesIn refuse(dir.path.string(), c.tempError);
        FailScope fail(gFailFallocate, c.fallocateError);
        try {
            yb::writeFileAtomically(target, "the new, longer content");
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Create);
            EXPECT_EQ(e.code(), c.expected);
            EXPECT_EQ(e.reason(), std::strerror(c.expected));
        }
        EXPECT_EQ(dir.names(), c.exists ? std::vector<std::string>{"doc.txt"} : std::vector<std::string>{});
        if (c.exists) {
            EXPECT_EQ(yb::readWholeFile(target), "old");
        }
    }
}

// The same through real permissions, where they stop this process.
TEST(FileIo, AWriteProtectedFolderGetsItsFileWrittenInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder, so the folder cannot refuse the temporary file here; "
                        "AFolderThatRefusesTheTemporaryFileGetsTheFileWrittenInPlace covers the same path";
    TempDir dir;
    const fs::path folder = dir.path / "shared";
    fs::create_directory(folder);
    writeRaw(folder / "doc.txt", "old");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(yb::writeFileAtomically(folder / "doc.txt", "new text"), yb::SaveMethod::InPlace);
    EXPECT_THROW(yb::writeFileAtomically(folder / "new.txt", "x"), FileError);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(yb::readWholeFile(folder / "doc.txt"), "new text");
    EXPECT_FALSE(fs::exists(folder / "new.txt"));
}

TEST(FileIo, ErrorsCarryTheSystemsNumber)
{
    TempDir dir;
    try {
        yb::readWholeFile(dir.path / "missing");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ENOENT);
    }
    try {
        yb::writeFileAtomically(dir.path / "missing" / "a.txt", "x");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ENOENT);
    }
    EXPECT_EQ(yb::writeFileAtomically(dir.path / "a.txt", "x"), yb::SaveMethod::Replaced);
    EXPECT_EQ(FileError(FileError::Kind::Open, "p", "text only").code(), 0);
}

namespace {

// Bytes that no two offsets share in a short stretch, so a piece copied
// from the wrong place or twice shows.
std::string patternBytes(size_t n)
{
    std::string out(n, '\0');
    uint32_t x = 2463534242u;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

} // namespace

// Ranges of an opened file appended to a save: by the system where it can,
// and else, or when it stops half way, through a buffer from where it
// stopped; an error of its own ends the save and leaves the old file.
TEST(FileIo, CopiedRangesArriveExactByTheSystemOrThroughABuffer)
{
    using Route = yb::AtomicFileWriter::CopyRoute;
    struct Case {
        const char* what;
        Route route;
        int fail;         // errno of copy_file_range
        int64_t failAfter; // bytes it copies before failing
        bool copiesNothing;
        bool systemCopies; // whether bytes went through copy_file_range
        bool throws;
    };
    const std::vector<Case> cases = {
        {"by the system", Route::System, 0, 0, false, true, false},
        {"through a buffer when asked", Route::Memory, 0, 0, false, false, false},
        {"another file system", Route::System, EXDEV, 0, false, false, false},
        {"no such call", Route::System, ENOSYS, 0, false, false, false},
        {"not for these files", Route::System, EINVAL, 0, false, false, false},
        {"not supported", Route::System, EOPNOTSUPP, 0, false, false, false},
        {"stopped half way", Route::System, EXDEV, 3000001, false, true, false},
        {"copies nothing", Route::System, 0, 0, true, false, false},
        {"a read error", Route::System, EIO, 0, false, false, true},
        {"a full disk half way", Route::System, ENOSPC, 1500000, false, true, true},
    };
    // Larger than the buffer's piece, so the buffer goes round several times.
    const std::string source = patternBytes((size_t(9) << 20) + 12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path from = dir.path / "source.txt";
        const fs::path target = dir.path / "doc.txt";
        writeRaw(from, source);
        writeRaw(target, "the old content");
        std::optional<yb::os::File> opened = yb::os::File::openForReading(from);
        ASSERT_TRUE(opened);
        gCopyCalls = 0;
        gCopiedBySystem = 0;
        gCopyNothing = c.copiesNothing;
        gCopyFailAfter = c.failAfter;
        const FailScope failing(gFailCopy, c.fail);
        const auto run = [&] {
            yb::AtomicFileWriter writer(target);
            writer.write("head|");
            // From an odd offset to the end, asking for more than there is:
            // only what the file has is copied.
            EXPECT_EQ(writer.copyFrom(*opened, 7, static_cast<int64_t>(source.size()), c.route),
                      static_cast<int64_t>(source.size()) - 7);
            writer.write("|middle|");
            EXPECT_EQ(writer.copyFrom(*opened, 100, 50, c.route), 50);
            EXPECT_EQ(writer.copyFrom(*opened, 5, 0, c.route), 0);
            writer.write("|tail");
            writer.commit();
        };
        if (c.throws) {
            EXPECT_THROW(run(), FileError);
            EXPECT_EQ(yb::readWholeFile(target), "the old content");
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"doc.txt", "source.txt"})) << "no temporary file left";
        } else {
            run();
            EXPECT_EQ(yb::readWholeFile(target),
                      "head|" + source.substr(7) + "|middle|" + source.substr(100, 50) + "|tail");
        }
        EXPECT_EQ(gCopiedBySystem > 0, c.systemCopies);
        if (c.route == Route::Memory)
            EXPECT_EQ(gCopyCalls, 0);
        gCopyNothing = false;
    }
}

// A save that cannot make its temporary file keeps the copied ranges with
// the rest and writes them over the file at commit.
TEST(FileIo, CopiedRangesJoinAnInPlaceSave)
{
    TempDir dir;
    const fs::path from = dir.path / "source.txt";
    const fs::path target = dir.path / "doc.txt";
    const std::string source = patternBytes(200000);
    writeRaw(from, source);
    writeRaw(target, "the old content");
    std::optional<yb::os::File> opened = yb::os::File::openForReading(from);
    ASSERT_TRUE(opened);
    const yb::testing::RefuseTempFilesIn refuse(dir.path.string(), EACCES);
    yb::AtomicFileWriter writer(target);
    writer.write("a");
    EXPECT_EQ(writer.copyFrom(*opened, 10, 150000), 150000);
    EXPECT_EQ(yb::readWholeFile(target), "the old content") << "nothing written before commit";
    writer.write("z");
    EXPECT_EQ(writer.commit(), yb::SaveMethod::InPlace);
    EXPECT_EQ(yb::readWholeFile(target), "a" + source.substr(10, 150000) + "z");
}
