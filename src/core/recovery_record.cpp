#include "core/recovery_record.h"

#include "core/recovery_format.h"
#include "core/text_buffer.h"

#include <algorithm>

namespace yb {

uint64_t edgeHash(std::string_view head, std::string_view tail)
{
    // FNV-1a; the length of each part goes in too.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::string_view s) {
        for (const unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        for (size_t n = s.size(), i = 0; i < 8; ++i, n >>= 8) {
            h ^= n & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(head);
    mix(tail);
    return h;
}

uint64_t edgeHash(const TextBuffer& text)
{
    const int64_t length = text.length();
    const int64_t n = std::min(length, kEdgeBytes);
    return edgeHash(text.substr(0, n), text.substr(length - n, n));
}

RecoveryBase untitledBase() { return {}; }

RecoveryBase fileBase(const std::filesystem::path& path, const FileIdentity& identity, const TextBuffer& text)
{
    RecoveryBase base;
    base.path = path;
    base.identity = identity;
    base.length = text.length();
    base.edgeHash = edgeHash(text);
    return base;
}

bool RecoveryBase::matches(const FileIdentity& now, const TextBuffer& text) const
{
    return !isUntitled() && now.size == identity.size && now.modifiedNanoseconds == identity.modifiedNanoseconds
           && text.length() == length && yb::edgeHash(text) == edgeHash;
}

// ---- records in a folder ---------------------------------------------------------

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder, bool (*wanted)(const std::string&))
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The names looked for are ASCII; others are not converted at all
        // (a Windows name need not fit the local code page).
        const auto native = it->path().filename().native();
        if (std::any_of(native.begin(), native.end(), [](auto c) { return c < 0x20 || c > 0x7E; }))
            continue;
        const std::string name(native.begin(), native.end());
        if (wanted(name))
            names.push_back(name);
    }
    return names;
}

} // namespace

std::vector<std::filesystem::path> RecoveryRecord::list(const std::filesystem::path& folder)
{
    std::vector<std::pair<int64_t, std::filesystem::path>> found;
    for (const std::string& name : namesIn(folder, recovery::isRecordName)) {
        const std::filesystem::path p = folder / name;
        if (const std::optional<FileIdentity> id = os::identityNoFollow(p))
            found.emplace_back(id->modifiedNanoseconds, p);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

void RecoveryRecord::removeLeftovers(const std::filesystem::path& folder)
{
    for (const std::string& name : namesIn(folder, recovery::isCompactionName)) {
        const std::filesystem::path p = folder / name;
        std::optional<os::File> leftover = os::File::openNoFollow(p);
        if (leftover && leftover->isRegular() && leftover->tryLock())
            (void)os::removeFile(p);
    }
}

// ---- one record -----------------------------------------------------------------------

RecoveryRecord::RecoveryRecord(std::filesystem::path file, os::File opened)
    : file_(std::move(file)), opened_(std::move(opened))
{
}

RecoveryRecord::~RecoveryRecord() = default;

std::unique_ptr<RecoveryRecord> RecoveryRecord::claim(const std::filesystem::path& file)
{
    std::optional<os::File> opened = os::File::openForUpdateNoFollow(file);
    if (!opened)
        return nullptr;
    // The lock says whether the program that writes the record still runs.
    // Once it is ours, the name must still lead to this very file: a
    // compaction may have put a new file in its place, and the writer may
    // have removed it, since it was opened.
    if (!opened->tryLock())
        return nullptr;
    const std::optional<FileIdentity> mine = opened->identity();   // none: no regular file
    const std::optional<FileIdentity> named = os::identityOf(file);
    if (!mine || !named || named->fileNumber != mine->fileNumber || named->device != mine->device)
        return nullptr;
    std::unique_ptr<RecoveryRecord> record(new RecoveryRecord(file, std::move(*opened)));
    record->lastWritten_ = mine->modifiedNanoseconds;
    recovery::RecordReader reader(record->opened_);
    record->valid_ = reader.readHeader(record->base_);
    record->validEnd_ = reader.offset();
    return record;
}

int64_t RecoveryRecord::readEdits(const std::function<bool(const RecoveryEdit&)>& edit)
{
    if (!valid_)
        return 0;
    recovery::RecordReader reader(opened_);
    RecoveryBase base;
    reader.readHeader(base);
    int64_t count = 0;
    RecoveryEdit e;
    int64_t insertedLength = 0, insertedOffset = 0;
    while (reader.nextEdit(e.position, e.removed, insertedLength, insertedOffset, &e.inserted)) {
        validEnd_ = reader.offset();
        ++count;
        if (!edit(e))
            break;
    }
    if (count == 0)
        validEnd_ = reader.offset();
    return count;
}

std::vector<std::string> RecoveryRecord::recordedText()
{
    std::vector<std::string> out;
    if (!valid_)
        return out;
    recovery::RecordReader reader(opened_);
    RecoveryBase base;
    reader.readHeader(base);
    recovery::PieceList pieces(base.length);
    int64_t position = 0, removed = 0, length = 0, offset = 0;
    while (reader.nextEdit(position, removed, length, offset, nullptr))
        pieces.replace(position, removed, {offset, length, true});
    bool inRun = false, failed = false;
    pieces.forEach([&](const recovery::PieceList::Piece& p) {
        if (failed)
            return;
        if (!p.recorded) {
            inRun = false;
            return;
        }
        if (!inRun)
            out.emplace_back();
        inRun = true;
        std::string& run = out.back();
        const size_t at = run.size();
        run.resize(at + static_cast<size_t>(p.length));
        failed = !recovery::readAllAt(opened_, run.data() + at, static_cast<size_t>(p.length), p.start);
    });
    // Bytes read a moment ago that cannot be read again give nothing rather
    // than a text with a hole in it.
    if (failed)
        out.clear();
    return out;
}

void RecoveryRecord::remove()
{
    // Removed while the lock is held, so no other program claims it between.
    (void)os::removeFile(file_);
    valid_ = false;
}

os::File RecoveryRecord::releaseFile()
{
    return std::move(opened_);
}

} // namespace yb
