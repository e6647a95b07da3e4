// How every program asks the C library's allocator to keep its heap between computations.
#pragma once

namespace lobewright {

// Called once at the start of each program, and of the benchmarks that measure them. By default
// glibc hands freed memory at the top of the heap back to the system as soon as 128 KiB are free
// there, and gives every block of 128 KiB or more its own mapping: a computation repeated many
// times (a correction run's candidates, a chart redrawn on every keystroke) then pays a page
// fault for every page it touches, every time. Here freed memory stays up to 128 MiB and blocks
// up to 32 MiB come from the heap, so the pages one repetition touched serve the next. Nothing
// changes where the allocator has no such settings.
void keepHeapBetweenComputations();

}  // namespace lobewright
