/*
 * Stands between the callers of the GLUT registration functions and GLUT itself. Each wrapper
 * gives its kind and callback to Note, which appends them to a shared list while a recording runs
 * and says whether the real function is to be called. Starting a recording empties the list and
 * sets that choice; stopping it hands the list to the caller. Outside a recording, calls go
 * straight on to GLUT.
 */
#include "tests/window/glut_registration_spy.h"

#include <mutex>

namespace {

// Guards the three variables below. Note releases it on returning, so it is not held while GLUT's
// own function runs.
std::mutex lock;
bool recording = false;
bool handOn = true;
std::vector<Registration> calls;

// Notes one call; returns whether GLUT is to get it.
bool Note(int kind, const void* callback)
{
    std::lock_guard<std::mutex> guard(lock);
    // Tested before handOn, so that a false left over from an earlier recording does not keep
    // later calls from GLUT.
    if (!recording)
        return true;
    calls.emplace_back(kind, callback);
    return handOn;
}

}  // namespace

void StartRecordingRegistrations(bool handOnToGlut)
{
    std::lock_guard<std::mutex> guard(lock);
    recording = true;
    handOn = handOnToGlut;
    calls.clear();
}

std::vector<Registration> StopRecordingRegistrations()
{
    std::lock_guard<std::mutex> guard(lock);
    recording = false;
    std::vector<Registration> taken;
    // Leaves the shared list empty and moves its contents out without copying them.
    taken.swap(calls);
    return taken;
}

// __wrap_NAME receives every call of NAME; __real_NAME is GLUT's.
#define WRAP_REGISTRATION(kind, name, params)                    \
    extern "C" void __real_##name(void(*callback) params);       \
    extern "C" void __wrap_##name(void(*callback) params)        \
    {                                                            \
        if (Note(kind, reinterpret_cast<const void*>(callback))) \
            __real_##name(callback);                             \
    }

// The kinds must agree with Rows() and TrampolineOf in the dispatch tests, which compare them by
// number.
WRAP_REGISTRATION(0, glutDisplayFunc, (void))
WRAP_REGISTRATION(1, glutReshapeFunc, (int, int))
WRAP_REGISTRATION(2, glutKeyboardFunc, (unsigned char, int, int))
WRAP_REGISTRATION(3, glutMouseFunc, (int, int, int, int))
WRAP_REGISTRATION(4, glutMotionFunc, (int, int))
WRAP_REGISTRATION(5, glutPassiveMotionFunc, (int, int))
WRAP_REGISTRATION(6, glutEntryFunc, (int))
WRAP_REGISTRATION(7, glutVisibilityFunc, (int))
WRAP_REGISTRATION(8, glutIdleFunc, (void))
WRAP_REGISTRATION(9, glutMenuStateFunc, (int))
WRAP_REGISTRATION(10, glutSpecialFunc, (int, int, int))
WRAP_REGISTRATION(11, glutSpaceballMotionFunc, (int, int, int))
WRAP_REGISTRATION(12, glutSpaceballRotateFunc, (int, int, int))
WRAP_REGISTRATION(13, glutSpaceballButtonFunc, (int, int))
WRAP_REGISTRATION(14, glutButtonBoxFunc, (int, int))
WRAP_REGISTRATION(15, glutDialsFunc, (int, int))
WRAP_REGISTRATION(16, glutTabletMotionFunc, (int, int))
WRAP_REGISTRATION(17, glutTabletButtonFunc, (int, int, int, int))
WRAP_REGISTRATION(18, glutMenuStatusFunc, (int, int, int))
WRAP_REGISTRATION(19, glutOverlayDisplayFunc, (void))
WRAP_REGISTRATION(20, glutWindowStatusFunc, (int))
WRAP_REGISTRATION(21, glutKeyboardUpFunc, (unsigned char, int, int))
WRAP_REGISTRATION(22, glutSpecialUpFunc, (int, int, int))
