// Things built once from a key and shared read-only between scenes: the
// meshes of the tracks, the mopeds and the rider. A key names the recipe and
// every input the recipe reads, so equal keys always give equal things.
//
// What a scene load used is kept through the next load too, so a reload (the
// restart of a race) reuses it; whatever neither the current load nor the
// one before it asked for is let go at the next load, so memory stays bounded
// however many scenes are loaded one after another.
//
// A thing that only a player sees or hears (a render mesh: see
// PresentationOnly) is not built at all in a run without presentation; the
// cache hands out an empty one instead, which nothing but the renderer reads.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/math.hpp"

namespace fd {

// A recipe's name followed by its inputs as exact bytes: two keys are equal
// only when the name and every input are.
class AssetKey {
public:
    explicit AssetKey(std::string_view recipe) { add(recipe); }

    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    AssetKey& add(T v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    AssetKey& add(std::string_view s) {
        add(s.size());
        bytes_.append(s);
        return *this;
    }
    AssetKey& add(const char* s) { return add(std::string_view(s)); }
    AssetKey& add(const Vec3& v) { return add(v.x).add(v.y).add(v.z); }
    AssetKey& add(const Quat& q) { return add(q.x).add(q.y).add(q.z).add(q.w); }
    AssetKey& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// True for the types of things only the window or the speakers use, never a
// rule: the platform header that defines such a type says so next to it
// (`template <> struct PresentationOnly<Mesh> : std::true_type {};`).
template <class T>
struct PresentationOnly : std::false_type {};

class AssetCache {
public:
    // The thing of `key`, made by `build()` (returning a T) the first time
    // and shared from then on while it is kept.
    template <class T, class Build>
    std::shared_ptr<const T> get(const AssetKey& key, Build&& build) {
        if constexpr (PresentationOnly<T>::value) {
            if (!presenting_) {
                static const std::shared_ptr<const T> empty = std::make_shared<const T>();
                return empty;
            }
        }
        // One entry per key and type. Elements of the map stay put when it
        // grows, so a build that asks for other assets leaves `e` valid.
        std::string id = typeid(T).name();
        id.push_back('\0');
        id += key.bytes();
        Entry& e = entries_[std::move(id)];
        if (!e.kept) e.kept = e.alive.lock();
        if (e.kept) {
            e.lastLoad = load_;
            return std::static_pointer_cast<const T>(e.kept);
        }
        std::shared_ptr<const T> made = std::make_shared<const T>(std::forward<Build>(build)());
        e.kept = made;
        e.alive = made;
        e.lastLoad = load_;
        ++builds_;
        return made;
    }

    // Off in a run without presentation (Runtime::setPresentation).
    void setPresenting(bool on) { presenting_ = on; }
    bool presenting() const { return presenting_; }

    // A new scene load begins (the old scene is gone): lets go of what the
    // previous load did not ask for.
    void beginLoad();

    // Entries held, and how many things were built so far (for tests and
    // the performance notes).
    size_t size() const { return entries_.size(); }
    size_t builds() const { return builds_; }

private:
    struct Entry {
        std::shared_ptr<const void> kept;
        std::weak_ptr<const void> alive;  // still used somewhere after it was let go
        long long lastLoad = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    long long load_ = 0;
    size_t builds_ = 0;
    bool presenting_ = true;
};

}  // namespace fd
