// The host's shared state: what the page and the shell's callbacks both reach.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/seam.h"

namespace hoopsweep {

// An item a start handed over that did not join the list, and why; the page tells the user.
struct RefusedItem {
    std::string path;
    std::string reason;
    bool operator==(const RefusedItem&) const = default;
};

// The ordered, duplicate-free list of paths to play; the index keeps duplicate tests cheap
// when a whole folder's worth of items arrives. The items refused meanwhile wait beside it
// until the page takes them.
class TargetList {
public:
    bool contains(const std::string& path) const { return index_.contains(path); }
    // Appends unless an equal entry exists; returns whether it was added.
    bool add(std::string path) {
        if (!index_.insert(path).second) return false;
        paths_.push_back(std::move(path));
        return true;
    }
    void clear() {
        paths_.clear();
        index_.clear();
        refused_.clear();
        binned_.clear();
    }
    bool empty() const { return paths_.empty(); }
    const std::vector<std::string>& paths() const { return paths_; }

    void refuse(RefusedItem item) { refused_.push_back(std::move(item)); }
    std::vector<RefusedItem> takeRefused() { return std::exchange(refused_, {}); }

    // What the shell gave back for an item it moved to the bin while this list lasts: only such
    // an item may be asked back.
    void recordBinned(const std::string& path, std::string receipt) { binned_[path].push_back(std::move(receipt)); }
    // The newest record for `path`, taken out; empty when this list's items never included it binned.
    std::optional<std::string> takeBinned(const std::string& path) {
        const auto it = binned_.find(path);
        if (it == binned_.end()) return std::nullopt;
        std::string receipt = std::move(it->second.back());
        it->second.pop_back();
        if (it->second.empty()) binned_.erase(it);
        return receipt;
    }

private:
    std::vector<std::string> paths_;
    std::unordered_set<std::string> index_;
    std::vector<RefusedItem> refused_;
    std::unordered_map<std::string, std::vector<std::string>> binned_;
};

// Two members, each behind its own lock; no code path holds both locks at once.
class HostState {
public:
    // Runs `f` with the target list locked. Keep window operations and events outside.
    template <class F>
    decltype(auto) withTargets(F&& f) {
        std::lock_guard lock(targetsMutex_);
        return f(targets_);
    }
    std::vector<std::string> targetsSnapshot();
    void clearTargets();

    bool freeMode();
    void setFreeMode(bool enabled);
    // Read, negate and store under one lock, so concurrent flips are never lost.
    bool toggleFreeMode();

private:
    std::mutex targetsMutex_;
    TargetList targets_;
    std::mutex freeModeMutex_;
    bool freeMode_ = false;
};

class Host {
public:
    explicit Host(Platform& platform) : platform(platform) {}

    Platform& platform;
    HostState state;

    Window* mainWindow();

    // An id for a page's event subscription. The page keeps its listeners itself and needs the
    // id only to drop one again; events go to every page, so the host keeps no list of them.
    unsigned long long newSubscriptionId() { return nextSubscriptionId_++; }

private:
    std::atomic<unsigned long long> nextSubscriptionId_{1};
};

// Brings the overlay up for play; each step's failure is dropped.
void presentOverlay(Window& window, bool unminimize);

}  // namespace hoopsweep
