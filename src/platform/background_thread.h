#pragma once

// Lets the calling thread (and the threads it starts later) run only on what the program's
// other work and other programs leave over: the kernel's lowest share of the processor, yet
// never starved outright as an idle-class thread is under a busy machine.
void LowerThreadPriority();
