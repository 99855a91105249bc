// A line as drawn: the layouts of its parts (one part unless the line is very
// long, see splitIntoParts) stacked in rows.
#pragma once

#include "editor/line_layout.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace yb {

struct LineRows {
    struct Part {
        int64_t byteStart; // within the line
        int64_t byteEnd;
        int firstRow;      // the line's row where the part starts
        std::shared_ptr<const LineLayout> layout;
    };
    std::vector<Part> parts;
    int rows = 1;

    // The part holding byte offset b; the end of a part's last row when b
    // also starts the next part and atRowEnd is set.
    size_t partAtByte(int64_t b, bool atRowEnd) const
    {
        size_t k = parts.size() - 1;
        while (k > 0 && parts[k].byteStart > b)
            --k;
        if (atRowEnd && k > 0 && parts[k].byteStart == b)
            --k;
        return k;
    }

    size_t partAtRow(int row) const
    {
        size_t k = parts.size() - 1;
        while (k > 0 && parts[k].firstRow > row)
            --k;
        return k;
    }

    qreal naturalWidth() const
    {
        qreal w = 0;
        for (const Part& p : parts)
            w = std::max(w, p.layout->naturalWidth());
        return w;
    }
};

} // namespace yb
