// The live objects behind a service's opaque handles. Every service keeps one registry:
// an object joins it when it is made and leaves it when it is released, so a null,
// released or made-up handle handed back by a program is recognised and refused
// instead of being followed.
#pragma once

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

} // namespace platform
