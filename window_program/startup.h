#ifndef WINDOW_PROGRAM_STARTUP_H
#define WINDOW_PROGRAM_STARTUP_H

#include <istream>
#include <string>

// Server and Client are the two players; a Spectator connects like a client
// to a referee's spectator port, moves no piece and sends nothing.
enum class ProgramRole { kServer, kClient, kSpectator };

// Reads a port number as one whitespace-delimited word (ReadBoundedWord):
// ASCII digits only, a number that fits an int and whose low 16 bits (the
// socket's port) are not 0. Returns false on end of input, on a word longer
// than MAX_WORD_BYTES and on any other word.
bool ReadPort(std::istream& in, int& port);

// The whole start-up of one program: closed standard streams opened on
// /dev/null; the command line answered as the command-line front answers
// it (AnswerCommandLine: --help and --version status 0, a wrong line
// status 2, nothing else done; a player takes no other argument, a
// spectator HOST PORT); then for a player the terminal dialogue, the
// connection, the windows, the receiving thread and the GLUT main loop.
// Failures end the process with status 1; the space bar ends it with
// status 0.
int RunProgram(ProgramRole programRole, int argc, char** argv);

#endif
