#pragma once

// A property every fuzz input must keep: when it fails, the target stops at once, so libFuzzer
// keeps the input that broke it.
inline void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}
