#pragma once

#include <string>

#include "engine/core/ObjectId.h"

namespace engine {

/// Base of every engine object (game objects and components): a name and a generation-checked identity.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// This object's identity; stays unique for the life of the process.
    ObjectId Id() const { return mId; }
    /// The object's name.
    const std::string& Name() const { return mName; }
    /// Renames the object.
    void SetName(std::string name) { mName = std::move(name); }

    /// The live object with this id, or null once it is gone.
    static Object* Find(ObjectId id);
    /// True while the object with this id exists.
    static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
    /// Number of live objects (for tests and diagnostics).
    static std::size_t LiveCount();

protected:
    Object();
    explicit Object(std::string name);

private:
    ObjectId mId;
    std::string mName;
};

}  // namespace engine
