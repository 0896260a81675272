/*
 * Each change to the ramp ends with publish, so readers on other threads get the level it left
 * behind.
 */
#include "processor/LevelRecord.h"

void LevelRecord::reset (double sampleRate, double rampSeconds, double value)
{
    smoother.reset (sampleRate, rampSeconds);
    smoother.setCurrentAndTargetValue (value);
    publish();
}

void LevelRecord::jumpTo (double value)
{
    smoother.setCurrentAndTargetValue (value);
    publish();
}

// While a ramp has steps to run, the level itself moves only in skip.
void LevelRecord::fallTowards (double target)
{
    smoother.setTargetValue (target);
    publish();
}

void LevelRecord::skip (int steps)
{
    smoother.skip (steps);
    publish();
}
