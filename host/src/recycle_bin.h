// The way out of the target list and back: a listed item to the recycle bin, and an item
// binned from the list since it was last emptied back to its place.
#pragma once

#include <string>

#include "platform/seam.h"

namespace hoopsweep {

class Host;

// Only a path currently in the target list is sent; the bin is the only way out.
Outcome sendToRecycleBin(Host& host, const std::string& path);

// Brings back an item `sendToRecycleBin` binned since the list was last emptied (the newest
// such move of `path`); anything else is refused and nothing is touched.
Outcome restoreFromRecycleBin(Host& host, const std::string& path);
void openRecycleBin(Host& host);

}  // namespace hoopsweep
