#pragma once
// Common base of GameObject and Component: a life that handles can check.

#include "platform/core/life.h"

namespace platform {

class Object {
public:
    Object() : _life(LifeTable::Acquire()) {}
    virtual ~Object() { LifeTable::Release(_life); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    LifeId lifeId() const { return _life; }
    // False from the moment the object is destroyed, before its memory goes.
    bool IsAlive() const { return LifeTable::IsAlive(_life); }

protected:
    void EndLife() { LifeTable::Release(_life); }

private:
    LifeId _life;
};

}  // namespace platform
