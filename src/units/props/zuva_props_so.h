#pragma once

#include "units/props/unit_props_so.h"

// The hero's kind of unit properties; it adds nothing of its own.
struct ZuvaPropsSO : UnitPropsSO {};
