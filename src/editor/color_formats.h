// Text colours as QTextLayout formats: the one place that turns the colour
// runs beside the buffer into what a laid-out line draws, for the screen and
// for printing alike.
#pragma once

#include "core/color_runs.h"

#include <QList>
#include <QTextLayout>

#include <cstdint>

namespace yb {

class LineLayout;

// Appends a foreground format for each run of [from, to) that is not the
// default colour; `lay` holds the bytes [from, to) of the text, so a run at
// position p starts at its UTF-16 index u16Of(p - from).
void appendColorFormats(const ColorRuns& colors, int64_t from, int64_t to, const LineLayout& lay,
                        QList<QTextLayout::FormatRange>& out);

} // namespace yb
