// Colons split the operands into outputs, inputs and clobbers, so an empty section keeps its
// colon.
asm volatile ("nop" : : : "memory");
asm ("mov %1, %0" :: "r"(a));
asm ("x" "y" : "=r"(o) : "r"(i), "m"(j) : "cc", "memory");
