/*
 * Ages the cache at each scene load, dropping its hold on unused things and erasing entries nobody
 * else uses.
 */
#include "engine/asset_cache.hpp"

namespace fd {

void AssetCache::beginLoad() {
    ++load_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // Last used in load 4, a thing survives the start of load 5 (5 < 5 fails) and is let go at
        // load 6.
        if (e.lastLoad + 1 < load_) e.kept.reset();
        if (!e.kept && e.alive.expired())
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace fd
