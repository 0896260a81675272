#pragma once

// A random drift in [0, amount / 100), drawn from a generator of the calling
// thread's own, so the audio thread and a parameter thread never share one.
double getRandomDrift (double amount);
