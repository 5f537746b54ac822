#pragma once

// Freed pictures stay with the allocator for the next ones instead of going back to the system at
// once: a 4K picture's fresh pages cost more to fault in than the picture costs to decode.
void KeepFreedMemory();

// Hands the heap's free pages back to the system, once the pictures are no longer coming: in a
// program resting in the tray, the next one can be hours away.
void ReturnFreedMemory();
