// How the Windows build tells a link from the item itself.
#pragma once

namespace hoopsweep {

// Whether a reparse point with this tag is a link (a symbolic link, a junction): one that
// stands for another item, which is then what describes it. Cloud placeholders and the
// like are the item itself. An unknown tag (0) counts as a link.
bool reparseTagIsLink(unsigned long tag);

}  // namespace hoopsweep
