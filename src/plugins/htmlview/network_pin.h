// Keeps Qt Network loaded for the rest of the process once a library has
// used it. Qt Network registers types, caches and shutdown routines with Qt
// Core that outlive any one use; if it left the process together with the
// library that brought it in, Qt Core would later call into code that is
// gone. It is pinned where it already is (by the path the system loaded it
// from), never looked up by name.
#pragma once

namespace yb::plugin {

void keepQtNetworkLoaded();

} // namespace yb::plugin
