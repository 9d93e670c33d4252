#pragma once
// Base of the saved records (written to the data folder by JsonDataManager).

struct Entity {
    virtual ~Entity() = default;
};
