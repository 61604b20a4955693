// Delivering the messages a test's actions left in the thread's queue.
#pragma once

// Delivers what is waiting in the queue, without waiting for anything. Ticks
// (WM_TIMER) are dropped: tests deliver them on demand. A WM_QUIT stops the
// delivery and stays in the queue for the test to see.
void ProcessaMensagens();
