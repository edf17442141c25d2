/*
 * Runs the shared start-up as the server, which plays white.
 */
#include "window_program/startup.h"

int main(int argc, char** argv) { return RunProgram(ProgramRole::kServer, argc, argv); }
