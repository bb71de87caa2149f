// The live objects behind a service's opaque handles. Every service keeps one registry:
// an object joins it when it is made and leaves it when it is released, so a null,
// released or made-up handle handed back by a program is recognised and refused
// instead of being followed. Beside it, the owners of objects that several records
// share, so that only the last owner to let go releases the object.
#pragma once

#include <unordered_map>
#include <unordered_set>

namespace platform {

class Handles {
public:
    void add(const void* object) { objects_.insert(object); }
    void remove(const void* object) { objects_.erase(object); }

    // `object` while it is live, else null.
    template <typename T>
    T* live(T* object) const
    {
        return object != nullptr && objects_.count(object) != 0 ? object : nullptr;
    }

private:
    std::unordered_set<const void*> objects_;
};

// Owners beyond the first of each shared object. An object with one owner has no entry,
// so an object nobody ever shared costs nothing and is released by its one owner.
class SharedOwners {
public:
    // One more owner of `object`.
    void add_owner(const void* object) { ++others_[object]; }

    // One owner lets go of `object`: true when it was the last, which then releases it.
    bool drop_owner(const void* object)
    {
        const auto it = others_.find(object);
        if (it == others_.end()) {
            return true;
        }
        if (--it->second == 0) {
            others_.erase(it);
        }
        return false;
    }

private:
    std::unordered_map<const void*, int> others_;
};

} // namespace platform
