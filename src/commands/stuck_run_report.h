#pragma once
// What `zuva simulate` prints on stderr when a run passes its time limit: the
// level's state, the monsters' and the coins', so a designer can see why the
// run never ended. It reads only what the managers show in public.

#include <iosfwd>

// Needs the managers of a running level (LevelsController, MonsterSpawner,
// EffectsManager); the pooler is optional.
void ReportStuckRun(int run, std::ostream& errors);
