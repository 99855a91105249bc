// Documents through the text buffer: load from a file, random inserts and
// erases, save, load again. After every step the buffer holds exactly what a
// plain string given the same edits holds, so no byte that was not edited
// ever changes, and its lines, search and double-byte tests agree with the
// slow reference.
#include "fuzz_check.h"
#include "core/text_buffer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& workFile()
{
    static const fs::path file = [] {
        // Saves flush to disk; in memory that costs nothing, so the fuzzer
        // keeps its pace.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "yb_fuzz_buffer_XXXXXX").string();
        FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr);
        static const std::string dir = tmpl;
        atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return fs::path(tmpl) / "doc.txt";
    }();
    return file;
}

std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Line {
    int64_t start, end; // end: where its line end begins, or the text's end
};

std::vector<Line> referenceLines(std::string_view t)
{
    std::vector<Line> out;
    int64_t start = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n')
            continue;
        out.push_back({start, static_cast<int64_t>(i)});
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
            ++i;
        start = static_cast<int64_t>(i + 1);
    }
    out.push_back({start, static_cast<int64_t>(t.size())});
    return out;
}

void checkSame(const yb::TextBuffer& buf, const std::string& model)
{
    FUZZ_CHECK(buf.length() == static_cast<int64_t>(model.size()));
    FUZZ_CHECK(buf.text() == model);
    const std::vector<Line> lines = referenceLines(model);
    FUZZ_CHECK(buf.lineCount() == static_cast<int64_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(buf.lineStart(static_cast<int64_t>(i)) == lines[i].start);
        FUZZ_CHECK(buf.lineEnd(static_cast<int64_t>(i)) == lines[i].end);
        FUZZ_CHECK(buf.line(static_cast<int64_t>(i)) == model.substr(lines[i].start, lines[i].end - lines[i].start));
    }
    // A position belongs to the line whose start is the last one at or before
    // it; the LF of a CR LF belongs to the line the CR ends.
    size_t line = 0;
    const std::vector<bool> starts = reference::charStarts(model);
    for (int64_t pos = 0; pos <= static_cast<int64_t>(model.size()); ++pos) {
        while (line + 1 < lines.size() && lines[line + 1].start <= pos)
            ++line;
        FUZZ_CHECK(buf.lineFromPosition(pos) == static_cast<int64_t>(line));
        FUZZ_CHECK(buf.isTrailByte(pos) == reference::isTrail(starts, static_cast<size_t>(pos)));
        if (pos < static_cast<int64_t>(model.size()))
            FUZZ_CHECK(buf.at(pos) == model[static_cast<size_t>(pos)]);
    }
}

void checkFind(const yb::TextBuffer& buf, const std::string& model, std::string_view needle, int64_t start,
               int64_t end)
{
    const std::vector<bool> starts = reference::charStarts(model);
    const long long want = reference::find(model, starts, needle, static_cast<size_t>(std::max<int64_t>(start, 0)),
                                           static_cast<size_t>(std::max<int64_t>(end, 0)));
    FUZZ_CHECK(buf.find(needle, start, end) == want);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const size_t blockBytes = in.ConsumeIntegralInRange<size_t>(4, 80);
    std::string model = in.ConsumeRandomLengthString(2048);

    // Load the document from a file, as the editor does.
    {
        std::ofstream out(workFile(), std::ios::binary | std::ios::trunc);
        out << model;
    }
    yb::TextBuffer buf(blockBytes);
    buf.loadFromFile(workFile());
    checkSame(buf, model);

    for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step) {
        const auto len = static_cast<int64_t>(model.size());
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const int64_t pos = in.ConsumeIntegralInRange<int64_t>(0, len);
            const std::string bytes = in.ConsumeRandomLengthString(blockBytes * 3);
            buf.insert(pos, bytes);
            model.insert(static_cast<size_t>(pos), bytes);
            break;
        }
        case 1: {
            const int64_t pos = in.ConsumeIntegralInRange<int64_t>(0, len);
            const int64_t n = in.ConsumeIntegralInRange<int64_t>(0, len - pos);
            buf.erase(pos, n);
            model.erase(static_cast<size_t>(pos), static_cast<size_t>(n));
            break;
        }
        case 2: {
            // Needles cut from the text meet its joins between blocks.
            const int64_t at = in.ConsumeIntegralInRange<int64_t>(0, len);
            const std::string needle = in.ConsumeBool() ? model.substr(static_cast<size_t>(at), in.ConsumeIntegralInRange<size_t>(1, 2 * blockBytes))
                                                        : in.ConsumeRandomLengthString(6);
            const int64_t start = in.ConsumeIntegralInRange<int64_t>(-2, len + 2);
            const int64_t end = in.ConsumeIntegralInRange<int64_t>(-2, len + 2);
            checkFind(buf, model, needle, start, end);
            break;
        }
        default: {
            // Out-of-range requests are brought into range, never obeyed blindly.
            const int64_t pos = in.ConsumeIntegralInRange<int64_t>(-3, len + 3);
            const int64_t n = in.ConsumeIntegralInRange<int64_t>(-3, len + 3);
            FUZZ_CHECK(buf.substr(pos, n) == model.substr(static_cast<size_t>(std::clamp<int64_t>(pos, 0, len)),
                                                          static_cast<size_t>(std::max<int64_t>(n, 0))));
            break;
        }
        }
        checkSame(buf, model);
    }

    // Save and load again: the file holds exactly the edited text.
    buf.saveToFile(workFile());
    FUZZ_CHECK(fileBytes(workFile()) == model);
    yb::TextBuffer reloaded(blockBytes + 7);
    reloaded.loadFromFile(workFile());
    checkSame(reloaded, model);
    return 0;
}
