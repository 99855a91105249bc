#include "app/history.h"

#include "common/path_shorten.h"
#include "sjis/sjis.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <limits>

namespace yb {

namespace {

std::string slotKey(int n)
{
    return std::to_string(n);
}

const HistorySlot kFreeSlot{};

using Slots = std::array<HistorySlot, kHistorySlots>;

HistorySlot readStoredSlot(const IniFile& ini, int n)
{
    const std::string key = slotKey(n);
    HistorySlot slot;
    slot.path = ini.readString(kHistoryPathSection, key, "");
    slot.pos = ini.readInteger(kHistoryPosSection, key, 0);
    // A size beyond int's range cannot be a font size; keep it representable.
    const int64_t size = ini.readInteger(kHistorySizeSection, key, kHistoryDefaultSize);
    slot.size = static_cast<int>(std::clamp<int64_t>(size, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
    return slot;
}

bool isDamaged(const HistorySlot& slot) { return slot.path.size() > kHistoryMaxPathBytes; }

// The history as the program sees it: a slot whose path no file can have is
// dropped, and the slots behind it move up, as after a deletion.
Slots readHistory(const IniFile& ini)
{
    Slots slots;
    size_t kept = 0;
    for (int n = 0; n < kHistorySlots; ++n) {
        HistorySlot slot = readStoredSlot(ini, n);
        if (!isDamaged(slot))
            slots[kept++] = std::move(slot);
    }
    return slots;
}

// Before the history is changed, the file is made to hold what readers see,
// so slot numbers mean the same to both and the damage leaves the file.
void dropDamagedSlots(IniFile& ini)
{
    bool damaged = false;
    for (int n = 0; n < kHistorySlots && !damaged; ++n)
        damaged = ini.readString(kHistoryPathSection, slotKey(n), "").size() > kHistoryMaxPathBytes;
    if (!damaged)
        return;
    const Slots slots = readHistory(ini);
    for (int n = 0; n < kHistorySlots; ++n)
        writeSlot(ini, n, slots[static_cast<size_t>(n)]);
}

// The byte offset of the first character that starts at or after `at`.
size_t characterStartFrom(std::string_view text, size_t at)
{
    size_t pos = 0;
    while (pos < at && pos < text.size())
        pos = sjis::nextChar(text, pos);
    return pos;
}

} // namespace

HistorySlot readSlot(const IniFile& ini, int n)
{
    if (n < 0 || n >= kHistorySlots)
        return kFreeSlot;
    return readHistory(ini)[static_cast<size_t>(n)];
}

void writeSlot(IniFile& ini, int n, const HistorySlot& slot)
{
    const std::string key = slotKey(n);
    ini.writeString(kHistoryPathSection, key, slot.path);
    ini.writeInteger(kHistoryPosSection, key, slot.pos);
    ini.writeInteger(kHistorySizeSection, key, slot.size);
}

bool addToHistory(IniFile& ini, std::string_view path, int64_t pos, int size)
{
    if (path.empty())
        return false;
    dropDamagedSlots(ini);
    int k = findSlot(ini, path);
    if (k < 0)
        k = kHistorySlots - 1;
    for (int n = k - 1; n >= 0; --n)
        writeSlot(ini, n + 1, readSlot(ini, n));
    writeSlot(ini, 0, HistorySlot{std::string(path), pos, size});
    return true;
}

std::vector<std::string> historyPaths(const IniFile& ini)
{
    std::vector<std::string> paths;
    for (HistorySlot& slot : readHistory(ini)) {
        if (slot.path.empty())
            break;
        paths.push_back(std::move(slot.path));
    }
    return paths;
}

int findSlot(const IniFile& ini, std::string_view path)
{
    if (path.empty())
        return -1;
    const Slots slots = readHistory(ini);
    for (int n = 0; n < kHistorySlots; ++n) {
        if (slots[static_cast<size_t>(n)].path == path)
            return n;
    }
    return -1;
}

std::string historyCaption(std::string_view path)
{
    std::string caption = shortenPath(path, kHistoryCaptionLimit);
    if (caption.size() <= kHistoryCaptionMaxBytes)
        return caption;
    // A name too long for any menu: its start and its end (where the
    // extension is), cut at whole characters.
    const size_t keep = (kHistoryCaptionMaxBytes - 3) / 2;
    size_t head = characterStartFrom(caption, keep);
    if (head > keep)
        head = sjis::prevChar(caption, head);
    const size_t tail = characterStartFrom(caption, caption.size() - keep);
    return caption.substr(0, head) + "..." + caption.substr(tail);
}

int deleteTicked(IniFile& ini, const std::vector<int>& ticked)
{
    std::vector<int> lines;
    for (int i : ticked) {
        if (i >= 0 && i < kHistorySlots)
            lines.push_back(i);
    }
    // From the last line up, so the slot numbers of the lines still to be
    // handled stay valid while the slots behind each deleted one move up.
    std::sort(lines.begin(), lines.end(), std::greater<>());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    dropDamagedSlots(ini);

    int deleted = 0;
    for (int i : lines) {
        for (int n = i; n < kHistorySlots - 1; ++n)
            writeSlot(ini, n, readSlot(ini, n + 1));
        writeSlot(ini, kHistorySlots - 1, kFreeSlot);
        ++deleted;
    }
    return deleted;
}

void clearAll(IniFile& ini)
{
    for (int n = kHistorySlots - 1; n >= 0; --n)
        writeSlot(ini, n, kFreeSlot);
}

int saveSlotUpdate(IniFile& ini, std::string_view path, int64_t pos, int size)
{
    const int k = findSlot(ini, path);
    if (k >= 0)
        dropDamagedSlots(ini);
    if (k >= 0)
        writeSlot(ini, k, HistorySlot{std::string(path), pos, size});
    return k;
}

} // namespace yb
