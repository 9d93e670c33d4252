#pragma once
// The shapes of jumps and punches as pure functions of progress t in [0, 1],
// shared by the tween system and checked on their own by tests.

namespace platform {

// Height of a jump above its base line, as a fraction of the hop height:
// the progress is split into `hops` equal hops and within each hop, at
// progress u through it, the height is 4u(1 - u). It is 0 exactly at every
// hop boundary and 1 at the middle of each hop. hops below 1 count as 1.
float JumpHopFactor(float t, int hops);

// Offset of a punch from its start, as a fraction of the punch amount. The
// progress is split into `vibrations` swings: the first leaves toward +1 and
// comes back, the next swings to the other side scaled by `elasticity`, and
// so on, each swing smaller than the last, down to 0 exactly at t = 1.
// Elasticity 0 never crosses below 0; it is clamped to [0, 1], and
// vibrations below 1 count as 1.
float PunchFactor(float t, int vibrations, float elasticity);

}  // namespace platform
