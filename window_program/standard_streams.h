#ifndef WINDOW_PROGRAM_STANDARD_STREAMS_H
#define WINDOW_PROGRAM_STANDARD_STREAMS_H

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. A
// program started with a standard stream closed (`2>&-`) would otherwise
// get its socket or a file as that descriptor, and whatever a library then
// writes to standard error would go into it. Call first thing in main.
void OpenClosedStandardStreams();

#endif
