#ifndef GAME_TIME_SOURCE_H
#define GAME_TIME_SOURCE_H

#include <chrono>

// A moment of a time source: the time since an origin of that source's
// own. Moments of one source compare and subtract; they mean nothing to
// another source.
using Moment = std::chrono::microseconds;

// Where the clock's moments come from. The moments one source gives never
// go back, whatever the wall clock does.
class CTimeSource {
public:
    virtual ~CTimeSource() = default;
    virtual Moment Now() const = 0;
};

#endif
