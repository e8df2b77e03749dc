// How the Windows build tells a link from the item itself, and replaces a file.
#pragma once

#include <windows.h>

namespace hoopsweep {

// Whether a reparse point with this tag is a link (a symbolic link, a junction): one that
// stands for another item, which is then what describes it. Cloud placeholders and the
// like are the item itself. An unknown tag (0) counts as a link.
bool reparseTagIsLink(unsigned long tag);

}  // namespace hoopsweep

namespace hoopsweep::win32 {

// ReplaceFileW; a test puts a stand-in here to meet the failures the system documents.
extern decltype(&ReplaceFileW) replaceFile;

}  // namespace hoopsweep::win32
