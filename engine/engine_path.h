#ifndef ENGINE_ENGINE_PATH_H
#define ENGINE_ENGINE_PATH_H

#include <string>

// The engine run when none is named: this name searched on PATH, then the
// path where Debian's package installs it (a folder often not on PATH).
extern const char* const DEFAULT_ENGINE_NAME;
extern const char* const DEFAULT_ENGINE_PATH;

// The path of the program to run as the engine. requested is the path the
// user gave, or empty for the default. A text with a '/' is taken as it
// is; a bare name is searched in the folders of searchPath (the value of
// PATH, may be null), skipping empty and relative entries, which would
// name folders relative to wherever we were started; without a request
// DEFAULT_ENGINE_NAME is searched so, then fallback is tried. The result
// is an executable regular file. Throws CEngineError naming every path
// tried.
std::string FindEngine(const std::string& requested, const char* searchPath,
                       const std::string& fallback = DEFAULT_ENGINE_PATH);

#endif
