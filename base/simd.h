// The vector layer: the one place that says which processors the hot loops are built for. Each
// marked function is built once per instruction set and the processor's copy is chosen when the
// program starts; every copy gives the same bits, because the build never fuses a multiply and
// an add (-ffp-contract=off) and the loops keep each value's operations in the scalar order.
#pragma once

// Only GCC on x86-64 makes the copies; elsewhere the baseline build serves.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define LOBEWRIGHT_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define LOBEWRIGHT_VECTOR_CLONES
#endif
