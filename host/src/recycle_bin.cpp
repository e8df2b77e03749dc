#include "recycle_bin.h"

#include "host.h"

namespace hoopsweep {

Outcome sendToRecycleBin(Host& host, const std::string& path) {
    const bool listed = host.state.withTargets([&](TargetList& targets) { return targets.contains(path); });
    if (!listed) return Error{ErrorCode::NotInSelection, {}, path};
    Result<std::string> receipt = host.platform.recycleBin.moveToBin(path);
    if (!receipt) return receipt.error();
    host.state.withTargets([&](TargetList& targets) { targets.recordBinned(path, *receipt); });
    return {};
}

Outcome restoreFromRecycleBin(Host& host, const std::string& path) {
    std::optional<std::string> receipt =
        host.state.withTargets([&](TargetList& targets) { return targets.takeBinned(path); });
    if (!receipt) return Error{ErrorCode::NotBinnedHere, {}, path};
    Outcome restored = host.platform.recycleBin.restoreFromBin(path, *receipt);
    // Still in the bin: it may be asked back again.
    if (!restored && restored.error().code != ErrorCode::GoneFromBin)
        host.state.withTargets([&](TargetList& targets) { targets.recordBinned(path, std::move(*receipt)); });
    return restored;
}

void openRecycleBin(Host& host) { host.platform.recycleBin.open(); }

}  // namespace hoopsweep
