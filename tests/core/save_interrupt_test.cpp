// A save killed at any moment (SIGKILL, so nothing of the program runs
// afterwards) leaves the document's old content or its new content, whole,
// never a mix and never an empty file. A killed save's temporary file stays
// behind, and the next save of the document removes it.
#include "core/file_io.h"
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <chrono>
#include <functional>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using yb::testing::slurp;
using yb::testing::spit;

namespace {

// Large enough that a save takes a while; the sanitizer build, many times
// slower at everything, gets a smaller document for the same kills.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kLines = 20000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kLines = 20000;
#else
constexpr size_t kLines = 100000;
#endif
#else
constexpr size_t kLines = 100000;
#endif

// Lines of one repeated character, so a file cut short or made of both
// contents is told apart from either.
std::string pattern(char c, size_t lines)
{
    std::string line(99, c);
    line += "\r\n";
    std::string out;
    out.reserve(line.size() * lines);
    for (size_t i = 0; i < lines; ++i)
        out += line;
    return out;
}

std::vector<std::string> leftovers(const fs::path& folder, const std::string& name)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (yb::isSaveTempName(e.path().filename().string(), name))
            out.push_back(e.path().filename().string());
    return out;
}

// Starts a child that saves `buf` to `target`; returns once the child is
// about to begin, with the child's id.
pid_t startSave(const yb::TextBuffer& buf, const fs::path& target)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        (void)!::write(ready[1], "s", 1);
        try {
            buf.saveToFile(target);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    return pid;
}

// Saves `buf` over `target` once to time a whole save, then again and again,
// each save killed a little later than the one before: all over the save and
// a little beyond, and on a machine slower than measured later and later
// until a kill has fallen after a save's end. prepare() puts the old file in
// place before each save; afterKill(step) looks at what the kill left and
// says whether that save had ended.
void killSavesAllOver(const yb::TextBuffer& buf, const fs::path& target, const std::function<void()>& prepare,
                      const std::function<bool(int step)>& afterKill)
{
    prepare();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t measured = startSave(buf, target);
    ASSERT_GT(measured, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(measured, &status, 0), measured);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(slurp(target), buf.text());

    bool ended = false;
    for (int step = 0; step <= 12 || (!ended && step <= 60); ++step) {
        prepare();
        const pid_t pid = startSave(buf, target);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(whole * step / 10);
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "step " << step << ": the save failed";
        ended = afterKill(step) || ended;
    }
    EXPECT_TRUE(ended) << "no kill fell after a save's end; a whole save took "
                       << std::chrono::duration_cast<std::chrono::milliseconds>(whole).count() << " ms";
}

} // namespace

TEST(SaveInterrupted, KilledSaveLeavesOldOrNewWholeAndTheNextSaveClearsUp)
{
    yb::testing::TempDir dir("yb_kill");
    const fs::path target = dir.path() / "doc.txt";
    const std::string oldText = pattern('o', kLines * 3 / 2);  // 15 MB
    const std::string newText = pattern('n', kLines * 5 / 2);  // 25 MB
    yb::TextBuffer buf;
    buf.assign(newText);

    int killedBeforeRename = 0;
    killSavesAllOver(buf, target, [&] { spit(target, oldText); }, [&](int step) {
        const std::string now = slurp(target);
        const bool isOld = now == oldText, isNew = now == newText;
        EXPECT_TRUE(isOld || isNew) << "step " << step << ": " << now.size() << " bytes, neither old nor new";
        // Only a save that was still under way leaves its temporary file;
        // each save also removes the leftover of the save before it.
        const auto left = leftovers(dir.path(), "doc.txt");
        EXPECT_LE(left.size(), 1u) << "step " << step;
        if (isOld && !left.empty())
            ++killedBeforeRename;
        return isNew;
    });
    EXPECT_GT(killedBeforeRename, 0) << "no kill fell inside a save";

    // The user's next save leaves the document and nothing else.
    buf.saveToFile(target);
    EXPECT_EQ(slurp(target), newText);
    EXPECT_TRUE(leftovers(dir.path(), "doc.txt").empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The same for a document read lazily from the very file it is saved over:
// the save reads the old file's ranges through the descriptor held since
// opening while it writes the new one. Between kills the old content comes
// back under a new file (a rename), as another save would leave it; the
// document's descriptor still holds the file it opened.
TEST(SaveInterrupted, KilledSaveOfALazyDocumentOverItsOwnFileLeavesOldOrNewWhole)
{
    yb::testing::TempDir dir("yb_kill_lazy");
    const fs::path target = dir.path() / "doc.txt";
    const fs::path fresh = dir.path() / "fresh.txt";
    const std::string oldText = pattern('o', kLines * 2);
    spit(target, oldText);
    yb::LazyLoading lazy;
    lazy.from = 0;
    // No counting thread: the test forks, and a child gets only the thread
    // that forked.
    lazy.countInBackground = false;
    yb::TextBuffer buf(4096, lazy);
    buf.loadFromFile(target);
    ASSERT_TRUE(buf.readsFromFile());
    buf.insert(0, "new first line\r\n");
    buf.insert(buf.length() / 2, "in the middle\r\n");
    const std::string newText = buf.text();
    buf.dropHeldFileBytes();

    int killedBefore = 0;
    killSavesAllOver(buf, target, [&] {
        spit(fresh, oldText);
        fs::rename(fresh, target);
    }, [&](int step) {
        const std::string now = slurp(target);
        const bool isOld = now == oldText, isNew = now == newText;
        EXPECT_TRUE(isOld || isNew) << "step " << step << ": " << now.size() << " bytes, neither old nor new";
        killedBefore += isOld ? 1 : 0;
        return isNew;
    });
    EXPECT_GT(killedBefore, 0);
    buf.saveToFile(target);
    EXPECT_EQ(slurp(target), newText);
}
