#pragma once

// Hands the heap's free pages back to the system. The allocator keeps what large pictures
// leave behind for the next allocation, which in a program resting in the tray can be hours away.
void ReturnFreedMemory();
