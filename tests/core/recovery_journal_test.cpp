// The recovery journal and its records without a window: a record replayed
// gives the document's bytes after any mix of edits, undo and redo; a record
// cut at any byte or damaged at its end replays to a prefix of the edits;
// compaction keeps the text and the edits made while it runs; the lock keeps
// a record a running program writes from being claimed, also by another
// process; a changed original is told apart.
#include "core/recovery_journal.h"

#include "core/file_io.h"
#include "core/recovery_record.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace yb {
namespace {

namespace fs = std::filesystem;
using testing::slurp;
using testing::spit;
using testing::TempDir;

// Replays a record onto its base text; the edits it held, or nothing when
// the record could not be claimed.
struct Replayed {
    bool claimed = false;
    int64_t edits = 0;
    std::string text;
};

Replayed replay(const fs::path& file, const std::string& baseText)
{
    Replayed out;
    auto record = RecoveryRecord::claim(file);
    if (!record)
        return out;
    out.claimed = true;
    Document doc;
    doc.setText(baseText);
    out.edits = record->readEdits([&](const RecoveryEdit& e) {
        doc.replace(e.position, e.removed, e.inserted, EditKind::Program);
        return true;
    });
    out.text = doc.buffer().text();
    return out;
}

std::vector<fs::path> records(const fs::path& folder) { return RecoveryRecord::list(folder); }

// A document on a file of its own, with a journal in a recovery folder.
struct Fixture {
    TempDir dir;
    fs::path folder = dir.path() / "recovery";
    fs::path original = dir.path() / "memo.txt";
    Document doc{16}; // tiny blocks: inserted text spans several of them
    std::unique_ptr<RecoveryJournal> journal;

    explicit Fixture(const std::string& text = "first line\r\nsecond line\r\n")
    {
        spit(original, text);
        const auto identity = FileIdentity::of(original);
        doc.load(original);
        journal = std::make_unique<RecoveryJournal>(doc, folder);
        journal->setBase(fileBase(original, *identity, doc.buffer()));
    }
    fs::path record() const
    {
        const auto all = records(folder);
        return all.empty() ? fs::path() : all.front();
    }
};

std::string randomBytes(std::mt19937& rng, size_t n)
{
    // Double-byte characters, CR LF, lone CR and LF, NUL and high bytes.
    static const std::vector<std::string> parts = {"a", "Z", "\x82\xa0", "\r\n", "\r", "\n", std::string(1, '\0'),
                                                   "\xff", "\x81", "xyz"};
    std::string s;
    while (s.size() < n)
        s += parts[rng() % parts.size()];
    return s;
}

// Every kind of change the document has, in random order: replacements of
// every size (large ones shared as blocks), undo and redo.
void randomEdits(Document& doc, std::mt19937& rng, int count, bool largeInserts = true)
{
    const EditKind kinds[] = {EditKind::Typing, EditKind::Paste, EditKind::Delete, EditKind::BackDelete,
                              EditKind::InputMethod, EditKind::Program, EditKind::Cut, EditKind::Enter};
    for (int i = 0; i < count; ++i) {
        const int64_t len = doc.length();
        const int what = static_cast<int>(rng() % 10);
        TextSelection s;
        if (what == 0) {
            doc.undo(s);
        } else if (what == 1) {
            doc.redo(s);
        } else {
            const int64_t pos = len ? static_cast<int64_t>(rng() % (len + 1)) : 0;
            const int64_t removed = (rng() % 3 == 0) ? 0 : static_cast<int64_t>(rng() % (len - pos + 1)) % 40;
            const size_t inserted = (largeInserts && rng() % 8 == 0) ? 5000 + rng() % 3000 : rng() % 12;
            doc.replace(pos, removed, randomBytes(rng, inserted), kinds[rng() % std::size(kinds)]);
        }
    }
}

TEST(RecoveryJournal, NoRecordUntilTheFirstEditThenOneThatReplaysToTheDocument)
{
    Fixture f;
    EXPECT_TRUE(records(f.folder).empty()) << "an unedited document has no record";
    f.doc.replace(0, 0, "x", EditKind::Typing);
    ASSERT_EQ(records(f.folder).size(), 1u);
    EXPECT_EQ(replay(f.record(), slurp(f.original)).claimed, false) << "the journal holds its record";

    std::mt19937 rng(7);
    randomEdits(f.doc, rng, 300);
    const fs::path file = f.record();
    const std::string expected = f.doc.buffer().text();
    f.journal.reset(); // the program ends without saving: the record stays
    ASSERT_TRUE(fs::exists(file));
    const Replayed r = replay(file, slurp(f.original));
    ASSERT_TRUE(r.claimed);
    EXPECT_EQ(r.text, expected);
}

TEST(RecoveryJournal, RandomEditSequencesReplayExactly)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Fixture f(seed % 2 ? std::string("abc\r\n\x82\xa0\r\n") : std::string());
        std::mt19937 rng(seed);
        randomEdits(f.doc, rng, 120);
        const std::string expected = f.doc.buffer().text();
        const fs::path file = f.record();
        f.journal.reset();
        if (expected == slurp(f.original) && file.empty())
            continue;
        ASSERT_FALSE(file.empty()) << "seed " << seed;
        EXPECT_EQ(replay(file, slurp(f.original)).text, expected) << "seed " << seed;
    }
}

TEST(RecoveryJournal, EditsWrittenLaterKeepTheirPlaceInTheRecord)
{
    // Large inserts go to the later writer and the edits behind them follow
    // them there; compactions run meanwhile. The record replays to the text
    // whether the program ends with edits still waiting or after a wait.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Fixture f(std::string("abc\r\n\x82\xa0\r\n"));
        f.doc.replace(0, 0, "s", EditKind::Typing);
        RecoveryWriter* writer = f.journal->writer();
        ASSERT_TRUE(writer);
        writer->setWriteLaterFrom(4000);
        writer->setCompactionFloor(20000);
        std::mt19937 rng(seed);
        randomEdits(f.doc, rng, 150);
        if (seed % 2)
            writer->settle();
        const std::string expected = f.doc.buffer().text();
        const fs::path file = f.record();
        f.journal.reset();
        EXPECT_EQ(replay(file, slurp(f.original)).text, expected) << "seed " << seed;
    }
}

TEST(RecoveryJournal, SavingAndNewContentDeleteTheRecord)
{
    Fixture f;
    f.doc.replace(0, 0, "x", EditKind::Typing);
    ASSERT_EQ(records(f.folder).size(), 1u);
    // Saved: the document's text is the new base.
    f.doc.save(f.original);
    f.journal->setBase(fileBase(f.original, *FileIdentity::of(f.original), f.doc.buffer()));
    EXPECT_TRUE(records(f.folder).empty());

    f.doc.replace(0, 1, "", EditKind::Delete);
    ASSERT_EQ(records(f.folder).size(), 1u);
    EXPECT_EQ(replay(records(f.folder).front(), slurp(f.original)).claimed, false);
    // New content (New, Open, closing after "No"): the record goes.
    f.doc.clear();
    EXPECT_TRUE(records(f.folder).empty());
    // An untitled document is journalled from an empty base.
    f.doc.replace(0, 0, "untitled text", EditKind::Typing);
    const fs::path file = f.record();
    f.journal.reset();
    auto record = RecoveryRecord::claim(file);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->base().isUntitled());
    record.reset();
    EXPECT_EQ(replay(file, "").text, "untitled text");
}

TEST(RecoveryJournal, TextNobodyDescribedIsRecordedWhole)
{
    TempDir dir;
    Document doc(16);
    auto journal = std::make_unique<RecoveryJournal>(doc, dir.path() / "recovery");
    doc.setText("set by a program\r\n");
    doc.replace(0, 3, "SET", EditKind::Typing);
    const fs::path file = records(dir.path() / "recovery").front();
    const std::string expected = doc.buffer().text();
    journal.reset();
    const Replayed r = replay(file, "");
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.edits, 2) << "the text as set, then the edit";
}

// The record of a fixed list of edits, and the text after each of them.
struct Recorded {
    std::string base;
    std::vector<std::string> states; // states[k]: after k edits
    std::string bytes;               // the record file
};

Recorded recordEdits(unsigned seed, int count)
{
    Fixture f("base \x82\xa0 text\r\n");
    Recorded out;
    out.base = slurp(f.original);
    out.states.push_back(out.base);
    std::mt19937 rng(seed);
    int made = 0;
    while (made < count) {
        const int64_t len = f.doc.length();
        const int64_t pos = len ? static_cast<int64_t>(rng() % (len + 1)) : 0;
        const int64_t removed = static_cast<int64_t>(rng() % (len - pos + 1)) % 5;
        const size_t n = made == count / 2 ? 4500 : rng() % 6; // one edit of shared blocks
        if (removed == 0 && n == 0)
            continue;
        f.doc.replace(pos, removed, randomBytes(rng, n), EditKind::Typing);
        out.states.push_back(f.doc.buffer().text());
        ++made;
    }
    const fs::path file = f.record();
    f.journal.reset();
    out.bytes = slurp(file);
    return out;
}

TEST(RecoveryRecordTest, CutAtAnyByteReplaysToAPrefixOfTheEdits)
{
    const Recorded r = recordEdits(11, 24);
    TempDir dir;
    int64_t lastCount = 0;
    for (size_t cut = 0; cut <= r.bytes.size(); ++cut) {
        const fs::path file = dir.path() / "record-cutcut.ybrec";
        // A new file each time: rewriting one in place waits for its last
        // write to reach the disk on some file systems.
        fs::remove(file);
        spit(file, std::string_view(r.bytes).substr(0, cut));
        const Replayed got = replay(file, r.base);
        ASSERT_TRUE(got.claimed);
        ASSERT_LE(got.edits, 24);
        ASSERT_EQ(got.text, r.states[static_cast<size_t>(got.edits)]) << "cut at " << cut;
        ASSERT_GE(got.edits, lastCount) << "a longer record never replays fewer edits (cut at " << cut << ")";
        lastCount = got.edits;
    }
    EXPECT_EQ(lastCount, 24) << "the whole record replays every edit";
}

TEST(RecoveryRecordTest, DamageAtTheEndStopsTheReplayThere)
{
    const Recorded r = recordEdits(5, 12);
    TempDir dir;
    const fs::path file = dir.path() / "record-damage.ybrec";
    // What a power failure may leave: zeros or other bytes in place of the
    // last writes, or a flipped byte anywhere in the last edit.
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"zeros after the end", r.bytes + std::string(64, '\0')},
        {"garbage after the end", r.bytes + "\xED\x01\x01\x01" "abcd"},
    };
    for (size_t back = 1; back <= 8; ++back) {
        std::string b = r.bytes;
        b[b.size() - back] ^= 0x5A;
        cases.push_back({"a byte of the last edit changed", b});
    }
    std::string zeroed = r.bytes;
    std::fill(zeroed.end() - 6, zeroed.end(), '\0');
    cases.push_back({"the last edit zeroed", zeroed});
    for (const Case& c : cases) {
        spit(file, c.bytes);
        const Replayed got = replay(file, r.base);
        ASSERT_TRUE(got.claimed) << c.name;
        EXPECT_EQ(got.text, r.states[static_cast<size_t>(got.edits)]) << c.name;
        EXPECT_GE(got.edits, 11) << c.name << ": only the damaged edit is lost";
    }
}

TEST(RecoveryRecordTest, ResumedRecordContinuesBehindItsLastWholeEdit)
{
    const Recorded r = recordEdits(3, 10);
    TempDir dir;
    const fs::path folder = dir.path() / "recovery";
    fs::create_directories(folder);
    const fs::path file = folder / "record-resume.ybrec";
    spit(file, r.bytes.substr(0, r.bytes.size() - 2)); // the last edit torn

    Document doc(16);
    doc.setText(r.base);
    RecoveryJournal journal(doc, folder);
    auto record = RecoveryRecord::claim(file);
    ASSERT_TRUE(record && record->isValid());
    {
        RecoveryJournal::Pause pause(journal);
        EXPECT_EQ(record->readEdits([&](const RecoveryEdit& e) {
            doc.replace(e.position, e.removed, e.inserted, EditKind::Program);
            return true;
        }),
                  9);
    }
    EXPECT_EQ(doc.buffer().text(), r.states[9]);
    journal.resume(std::move(record));
    EXPECT_EQ(replay(file, r.base).claimed, false) << "held again";
    doc.replace(0, 0, "more", EditKind::Typing);
    doc.replace(doc.length(), 0, "\r\nend", EditKind::Typing);
    const std::string expected = doc.buffer().text();
    doc.removeObserver(&journal);
    journal.writer()->settle();
    // The writer still holds the lock; read a copy.
    const fs::path copy = dir.path() / "copy.ybrec";
    fs::copy_file(file, copy);
    EXPECT_EQ(replay(copy, r.base).text, expected);
    EXPECT_EQ(replay(copy, r.base).edits, 11);
}

TEST(RecoveryRecordTest, CompactionKeepsTheTextAndTheEditsMadeMeanwhile)
{
    Fixture f(std::string(20000, 'o') + "\r\n");
    f.doc.replace(0, 0, "start", EditKind::Typing);
    RecoveryWriter* writer = f.journal->writer();
    ASSERT_TRUE(writer);
    writer->setCompactionFloor(2048);
    std::mt19937 rng(99);
    // Typing that is deleted again, replace-all and its undo: much of it
    // cancels out.
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 50; ++i)
            f.doc.replace(100 + i, 0, "k", EditKind::Typing);
        f.doc.replace(100, 50, "", EditKind::DeleteSelection);
        for (int i = 0; i < 20; ++i)
            f.doc.replace(1000 + i * 300, 3, "XYZW", EditKind::Program);
        TextSelection s;
        for (int i = 0; i < 20; ++i) // each replacement is one step
            f.doc.undo(s);
        randomEdits(f.doc, rng, 2, false);
        // The first rounds go on while compactions run in the background;
        // the last ones let each compaction end before they go on, so that
        // the last one covers nearly everything.
        if (round >= 20)
            writer->settle();
    }
    EXPECT_GE(writer->compactions(), 2);
    EXPECT_LT(writer->size(), writer->appended() / 4) << "edits that cancel out leave little behind";
    const std::string expected = f.doc.buffer().text();
    const fs::path file = f.record();
    f.journal.reset();
    EXPECT_EQ(replay(file, slurp(f.original)).text, expected);
    EXPECT_TRUE(fs::directory_iterator(f.folder) != fs::directory_iterator());
    for (const auto& e : fs::directory_iterator(f.folder))
        EXPECT_EQ(e.path().extension(), ".ybrec") << "no temporary file left: " << e.path();
}

TEST(RecoveryRecordTest, RecordedTextIsWhatTheEditsBroughtIn)
{
    Fixture f("0123456789ABCDEFGHIJ");
    f.doc.replace(2, 3, "xy", EditKind::Typing);  // 01xy56789ABCDEFGHIJ
    f.doc.replace(4, 0, "z", EditKind::Typing);   // 01xyz56789ABCDEFGHIJ
    f.doc.replace(15, 0, "END", EditKind::Paste); // ...ABCDEEND...
    f.doc.replace(0, 1, "", EditKind::Delete);
    const fs::path file = f.record();
    f.journal.reset();
    auto record = RecoveryRecord::claim(file);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->recordedText(), (std::vector<std::string>{"xyz", "END"}));
}

TEST(RecoveryRecordTest, TheLockKeepsOtherProgramsOffALiveRecord)
{
    Fixture f;
    f.doc.replace(0, 0, "live", EditKind::Typing);
    const fs::path file = f.record();
    // Another process looks for records while this one writes.
    auto claimInChild = [&file] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(RecoveryRecord::claim(file) ? 1 : 0);
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(claimInChild(), 0) << "a live record is not claimed by another process";
    EXPECT_FALSE(RecoveryRecord::claim(file)) << "nor by another part of this one";
    f.journal.reset(); // the writer is gone (as when its program ends)
    EXPECT_EQ(claimInChild(), 1);
    auto claimed = RecoveryRecord::claim(file);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimInChild(), 0) << "a claimed record is held too";
}

TEST(RecoveryRecordTest, AChangedOriginalIsToldApart)
{
    TempDir dir;
    const fs::path p = dir.path() / "memo.txt";
    const std::string text = std::string(200000, 'a') + "middle" + std::string(200000, 'b');
    spit(p, text);
    Document doc;
    doc.load(p);
    const RecoveryBase base = fileBase(p, *FileIdentity::of(p), doc.buffer());
    EXPECT_TRUE(base.matches(*FileIdentity::of(p), doc.buffer()));

    auto changedTo = [&](std::string bytes, bool keepTime) {
        spit(p, bytes);
        testing::setModifiedAsSeen(p, keepTime ? base.identity.modifiedNanoseconds : 2000000000LL * 1000000000);
        Document now;
        now.load(p);
        const bool same = base.matches(*FileIdentity::of(p), now.buffer());
        spit(p, text);
        testing::setModifiedAsSeen(p, base.identity.modifiedNanoseconds);
        return same;
    };
    EXPECT_TRUE(changedTo(text, true)) << "the same bytes and time: unchanged";
    EXPECT_FALSE(changedTo(text, false)) << "touched";
    EXPECT_FALSE(changedTo(text + "x", true)) << "grown";
    std::string head = text;
    head[10] = 'X';
    EXPECT_FALSE(changedTo(head, true)) << "first 64 KB changed, same size and time";
    std::string tail = text;
    tail[tail.size() - 10] = 'X';
    EXPECT_FALSE(changedTo(tail, true)) << "last 64 KB changed, same size and time";
}

TEST(RecoveryJournal, AFolderThatCannotBeWrittenIsReportedOnceAndEditingGoesOn)
{
    TempDir dir;
    const fs::path notAFolder = dir.path() / "recovery";
    spit(notAFolder, "a file where the folder should be");
    Document doc;
    RecoveryJournal journal(doc, notAFolder);
    std::vector<std::string> reasons;
    journal.onFailure = [&](const std::string& reason) { reasons.push_back(reason); };
    doc.replace(0, 0, "a", EditKind::Typing);
    doc.replace(1, 0, "b", EditKind::Typing);
    EXPECT_EQ(doc.buffer().text(), "ab");
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_FALSE(reasons[0].empty());
    EXPECT_EQ(slurp(notAFolder), "a file where the folder should be");
}

TEST(RecoveryRecordTest, LeftoversOfKilledCompactionsGoButNotRecords)
{
    TempDir dir;
    const fs::path folder = dir.path();
    spit(folder / "compact-abc123.tmp", "half");
    spit(folder / "record-abc123.ybrec", "YBREC");
    spit(folder / "notes.txt", "not ours");
    RecoveryRecord::removeLeftovers(folder);
    EXPECT_FALSE(fs::exists(folder / "compact-abc123.tmp"));
    EXPECT_TRUE(fs::exists(folder / "record-abc123.ybrec"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_EQ(records(folder), std::vector<fs::path>{folder / "record-abc123.ybrec"});
}

} // namespace
} // namespace yb
