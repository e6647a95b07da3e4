#include "base/heap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lobewright {

void keepHeapBetweenComputations() {
#if defined(__GLIBC__)
  // Setting either threshold also stops glibc from moving the mapping threshold by itself.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace lobewright
