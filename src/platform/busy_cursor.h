// The hourglass for long operations: shown while the object lives and the
// previous cursor restored on every way out, exceptions included.
#pragma once

namespace yb {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace yb
