#ifndef TESTS_WINDOW_GLUT_REGISTRATION_SPY_H
#define TESTS_WINDOW_GLUT_REGISTRATION_SPY_H

#include <utility>
#include <vector>

// The window tests are linked with --wrap for each of the 23 GLUT callback
// registration functions, so every call of one passes through here. While
// recording, each call is noted as (callback kind 0 to 22, callback: null
// when unregistering) and handed on to GLUT or not, as asked.

typedef std::pair<int, const void*> Registration;

void StartRecordingRegistrations(bool handOnToGlut);
// Ends recording; returns the calls since the start, in order.
std::vector<Registration> StopRecordingRegistrations();

#endif
