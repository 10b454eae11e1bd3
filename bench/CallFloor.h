#pragma once

// A bare atomic load behind an exported, non-inlined function of a shared
// library of its own: what any query of a shared library's state costs from
// the host, a call through the procedure linkage table and a return.
namespace bench::callfloor {

[[gnu::visibility("default")]] bool LoadState();

} // namespace bench::callfloor
