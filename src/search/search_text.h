// A search text as typed (for messages) and as Shift-JIS bytes (for
// matching). A text holding a character Shift-JIS cannot hold has no bytes:
// no document byte can match it, and a lossy conversion would search for
// the "?" put in its place.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace yb {

struct SearchText {
    QString shown;
    std::optional<std::string> bytes;

    bool isEmpty() const { return shown.isEmpty(); }
    // Bytes, or nothing when a character has no Shift-JIS code.
    static SearchText fromTyped(const QString& text);
    static SearchText fromBytes(std::string bytes);
};

// The Shift-JIS bytes of text, or nothing when a character would not come
// back as itself (no code, or only a best-fit one).
std::optional<std::string> exactSjis(const QString& text);

} // namespace yb
