#include "FuzzSupport.h"

// Every target starts the same way, before its first input.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::initialise();
    return 0;
}
