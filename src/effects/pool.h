#pragma once
// One authored pool entry: which kind, made from which template, how many.

#include <memory>

#include "effects/object_type.h"
#include "platform/core/object_template.h"

struct Pool {
    ObjectType objectType = ObjectType::MonsterSpawnEffect;
    // Shared with the scene builder; the pooler keeps it to make a missing
    // object later (see ObjectPooler::GetObjectFromPool).
    std::shared_ptr<const platform::ObjectTemplate> objectTemplate;
    int size = 0;
};
