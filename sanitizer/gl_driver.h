#ifndef SANITIZER_GL_DRIVER_H
#define SANITIZER_GL_DRIVER_H

// In a LeakSanitizer build, keeps the OpenGL drivers that are loaded now
// mapped until the process ends. The GL library unloads its driver when the
// process exits, before the leak check, which then cannot tell the driver's
// own unfreed blocks from ours; kept mapped, they are named after the driver
// and the test suppressions can match them. Does nothing in other builds.
void KeepGlDriversLoaded();

#endif
