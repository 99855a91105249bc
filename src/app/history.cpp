#include "app/history.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace yb {

namespace {

std::string slotKey(int n)
{
    return std::to_string(n);
}

const HistorySlot kFreeSlot{};

} // namespace

HistorySlot readSlot(const IniFile& ini, int n)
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
    for (int n = 0; n < kHistorySlots; ++n) {
        std::string path = ini.readString(kHistoryPathSection, slotKey(n), "");
        if (path.empty())
            break;
        paths.push_back(std::move(path));
    }
    return paths;
}

int findSlot(const IniFile& ini, std::string_view path)
{
    if (path.empty())
        return -1;
    for (int n = 0; n < kHistorySlots; ++n) {
        if (ini.readString(kHistoryPathSection, slotKey(n), "") == path)
            return n;
    }
    return -1;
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
        writeSlot(ini, k, HistorySlot{std::string(path), pos, size});
    return k;
}

} // namespace yb
