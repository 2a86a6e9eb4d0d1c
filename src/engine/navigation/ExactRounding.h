#pragma once
// Included first by the units of lane-generic routines: every result must round exactly as the
// scalar code's and the same in four lanes and in eight, so no multiply and add may be fused into
// one instruction, where the build would allow it (a seed then plays the same game on every
// processor).
#ifdef __FMA__
#if defined(__clang__)
#pragma clang fp contract(off)
#else
#pragma GCC optimize("fp-contract=off")
#endif
#endif
