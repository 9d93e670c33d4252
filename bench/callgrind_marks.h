#pragma once
// Marks the measured loop for callgrind (run with --instr-atstart=no), so an
// instruction count covers only the steady frames: a steadier measure than
// time on a busy machine. Nothing without valgrind's header or outside it.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZUVA_CALLGRIND_START() CALLGRIND_START_INSTRUMENTATION
#define ZUVA_CALLGRIND_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define ZUVA_CALLGRIND_START()
#define ZUVA_CALLGRIND_STOP()
#endif
