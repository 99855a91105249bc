// The recent-file history kept in the settings file: ten slots "0".."9",
// slot "0" the most recent, each the triple (path, caret position, font size)
// spread over three sections that share the slot's key. The three values of a
// slot are always read and written together. Paths are Shift-JIS bytes and
// compare byte for byte, letter case counting. Plain C++, no Qt.
#pragma once

#include "common/ini_file.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

inline constexpr int kHistorySlots = 10;
inline constexpr int kHistoryDefaultSize = 12;

// The longest path a history slot may hold: the system's limit for a path
// (its PATH_MAX). Only damage to the settings file makes a longer one, and
// such a slot is dropped where the history is read; the slots behind it
// move up, as after a deletion, and the file loses it at the next change.
#ifdef PATH_MAX
inline constexpr size_t kHistoryMaxPathBytes = PATH_MAX;
#else
inline constexpr size_t kHistoryMaxPathBytes = 4096;
#endif
// Captions of the File menu's entries and the deletion dialog's lines: the
// path shortened to 40 bytes, and never longer than 80 bytes, whatever name
// the file has.
inline constexpr size_t kHistoryCaptionLimit = 40;
inline constexpr size_t kHistoryCaptionMaxBytes = 80;

inline constexpr std::string_view kHistoryPathSection = "F_RIREKI";
inline constexpr std::string_view kHistoryPosSection = "F_RIREKI_XY";
inline constexpr std::string_view kHistorySizeSection = "FL_DEF_SIZE";

struct HistorySlot {
    std::string path;                 // empty = free slot
    int64_t pos = 0;                  // caret position (editor position)
    int size = kHistoryDefaultSize;   // font size in points

    bool operator==(const HistorySlot&) const = default;
};

// Missing values read as their defaults. n must lie in 0..9; slots are
// numbered as every reader here sees them, a damaged slot dropped.
HistorySlot readSlot(const IniFile& ini, int n);
void writeSlot(IniFile& ini, int n, const HistorySlot& slot);

// Moves the document to slot "0": the slot that held its path (or slot "9"
// when none did) is overwritten by shifting the slots in front of it down by
// one. An empty path is no document and changes nothing (returns false).
bool addToHistory(IniFile& ini, std::string_view path, int64_t pos, int size);

// The paths of slots "0" upwards until the first free one; a slot after a
// gap is not listed.
std::vector<std::string> historyPaths(const IniFile& ini);

// The first slot in "0".."9" holding exactly this path, or -1. An empty path
// is never found.
int findSlot(const IniFile& ini, std::string_view path);

// The caption of a history entry: shortenPath to 40 bytes; a result still
// longer than 80 bytes (a very long file name) keeps its first and last
// bytes, whole characters only, around "...".
std::string historyCaption(std::string_view path);

// Removes the slots of the ticked lines (line i = slot i; out-of-range and
// repeated indices are ignored), closing the gaps and freeing slots at the
// end. Returns the number of slots removed.
int deleteTicked(IniFile& ini, const std::vector<int>& ticked);

// Makes all ten slots free.
void clearAll(IniFile& ini);

// What Save records for the document: its caret position and size go to the
// slot holding its path, normally "0". When no slot holds it (the history was
// thinned or rewritten by another running copy), nothing is written, so one
// file's position and size never land in another file's slot. Returns the
// slot updated, or -1.
int saveSlotUpdate(IniFile& ini, std::string_view path, int64_t pos, int size);

} // namespace yb
