// Recovery records, written from random edits and then cut or damaged at a
// random byte, or made of raw bytes: reading one never goes outside the text
// or the file, replays to exactly a prefix of the edits written, and the
// shortest form a compaction writes gives the same text as the edits read.
#include "fuzz_check.h"
#include "core/document.h"
#include "core/recovery_format.h"
#include "core/recovery_record.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace yb;

// The path is built once per process. It is a fresh directory under /dev/shm when that exists,
// else the temp directory, removed at exit; every run overwrites the same file in it.
const fs::path& workFile()
{
    static const fs::path file = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "yb_fuzz_record_XXXXXX").string();
        FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr);
        // dir is static so the capture-less lambda passed to atexit can still reach it.
        static const std::string dir = tmpl;
        atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return fs::path(tmpl) / "record-fuzzed.ybrec";
    }();
    return file;
}

// Frames one edit: the encoded head, then the inserted bytes, then a little-endian checksum from
// recovery::crc32. The checksum covers head and insert from start onward, leaving earlier edits
// out.
void appendEdit(std::string& out, int64_t position, int64_t removed, const std::string& inserted)
{
    char head[recovery::kEditHeadRoom];
    const size_t n = recovery::encodeEditHead(head, position, removed, static_cast<int64_t>(inserted.size()));
    const size_t start = out.size();
    out.append(head, n);
    out += inserted;
    recovery::appendLittleEndian32(out, recovery::crc32(0, std::string_view(out).substr(start)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // These three values come first, so everything left can be consumed as edits or raw bytes.
    const bool raw = in.ConsumeBool();
    const size_t cutFrom = in.ConsumeIntegral<uint16_t>();
    const uint8_t flip = in.ConsumeIntegral<uint8_t>();
    RecoveryBase base;
    base.path = "/no/such/file.txt";
    const std::string baseText = in.ConsumeRandomLengthString(64);
    base.length = static_cast<int64_t>(baseText.size());

    std::string bytes = recovery::encodeHeader(base);
    const size_t headerEnd = bytes.size();
    // states[k] is the text after the first k edits, so a record replayed to count edits must give
    // states[count].
    std::vector<std::string> states{baseText};
    if (raw) {
        bytes += in.ConsumeRemainingBytesAsString();
    } else {
        std::string text = baseText;
        while (in.remaining_bytes() > 0 && states.size() < 100) {
            const size_t pos = in.ConsumeIntegralInRange<size_t>(0, text.size());
            // removed is bounded by the text after pos, so every written edit lies inside the text
            // it changes.
            const size_t removed = in.ConsumeIntegralInRange<size_t>(0, text.size() - pos);
            const std::string inserted = in.ConsumeRandomLengthString(24);
            appendEdit(bytes, static_cast<int64_t>(pos), static_cast<int64_t>(removed), inserted);
            text.replace(pos, removed, inserted);
            states.push_back(text);
        }
        // Damage behind the header: cut there, and maybe a byte changed.
        if (bytes.size() > headerEnd) {
            // The cut ranges from headerEnd to the full size inclusive; with 10 bytes of edits and
            // cutFrom 23 it falls at headerEnd + 23 % 11 = headerEnd + 1.
            const size_t cut = headerEnd + cutFrom % (bytes.size() - headerEnd + 1);
            bytes.resize(cut);
            // XOR with a nonzero flip always changes the chosen byte, which lies between the
            // header and the cut.
            if (flip && cut > headerEnd)
                bytes[headerEnd + flip % (cut - headerEnd)] ^= static_cast<char>(flip);
        }
    }
    {
        // The stream closes at the end of this block, so the bytes are on disk before the record
        // is claimed.
        std::ofstream out(workFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The header is always written whole, and claiming must succeed on it whatever follows.
    auto record = RecoveryRecord::claim(workFile());
    FUZZ_CHECK(record && record->isValid());
    std::string model = baseText;
    Document doc(4);
    doc.setText(baseText);
    const int64_t count = record->readEdits([&](const RecoveryEdit& e) {
        // Each edit is checked against the text replayed so far before it is applied, so a read
        // edit never points outside it.
        FUZZ_CHECK(e.position >= 0 && e.removed >= 0 && e.position + e.removed <= static_cast<int64_t>(model.size()));
        model.replace(static_cast<size_t>(e.position), static_cast<size_t>(e.removed), e.inserted);
        // The document replays alongside the string model, and both must end with the same text.
        doc.replace(e.position, e.removed, e.inserted, EditKind::Program);
        return true;
    });
    FUZZ_CHECK(doc.buffer().text() == model);
    if (!raw) {
        // Only in written mode is the sequence known: count may not exceed the edits written, and
        // the text must equal the state after exactly count edits.
        FUZZ_CHECK(count < static_cast<int64_t>(states.size()));
        FUZZ_CHECK(model == states[static_cast<size_t>(count)]);
    }

    // The shortest form, built from the same edits as a compaction builds it.
    std::optional<os::File> file = os::File::openForReading(workFile());
    FUZZ_CHECK(file.has_value());
    recovery::RecordReader reader(*file);
    RecoveryBase read;
    FUZZ_CHECK(reader.readHeader(read));
    recovery::PieceList pieces(read.length);
    int64_t position, removed, length, offset, edits = 0;
    while (reader.nextEdit(position, removed, length, offset, nullptr)) {
        // Each edit's inserted bytes enter the piece list as a span at their offset in the file
        // rather than as a copy.
        pieces.replace(position, removed, {offset, length, true});
        ++edits;
    }
    FUZZ_CHECK(edits == count);
    FUZZ_CHECK(pieces.length() == static_cast<int64_t>(model.size()));
    std::string normal = baseText;
    // The normal edits apply to the base text. Their inserted text is gathered from bytes by file
    // offset, which holds because bytes is exactly what the file contains.
    for (const recovery::NormalEdit& e : recovery::normalEdits(pieces, read.length)) {
        std::string inserted;
        for (const auto& p : e.inserted)
            inserted += bytes.substr(static_cast<size_t>(p.start), static_cast<size_t>(p.length));
        FUZZ_CHECK(e.position + e.removed <= static_cast<int64_t>(normal.size()));
        normal.replace(static_cast<size_t>(e.position), static_cast<size_t>(e.removed), inserted);
    }
    file.reset();
    FUZZ_CHECK(normal == model);

    // What the record holds without its base: the recorded stretches only.
    size_t recorded = 0;
    // recordedText holds only stretches the record itself supplies, so their total cannot exceed
    // the final text's length.
    for (const std::string& s : record->recordedText())
        recorded += s.size();
    FUZZ_CHECK(recorded <= model.size());
    return 0;
}
