#pragma once
// IAttackable: everything a unit can fight. Every collider that can be
// attacked sits on an object with a component implementing it; the trigger
// and the bolts find it with GetComponent<IAttackable>() (dynamic_cast).
// The units return themselves; the hero's vehicle body returns the hero.
//
// Implementers are components, so a caller that keeps an attackable across
// frames keeps a platform::Ref to the implementing component, never this
// interface pointer.

class AbstractUnit;

class IAttackable {
public:
    virtual ~IAttackable() = default;

    // The unit that receives the damage; nullptr when the attackable no longer
    // stands for a unit (for instance a body whose hero was destroyed).
    virtual AbstractUnit* GetAbstractUnit() = 0;

protected:
    IAttackable() = default;
    IAttackable(const IAttackable&) = default;
    IAttackable& operator=(const IAttackable&) = default;
};
