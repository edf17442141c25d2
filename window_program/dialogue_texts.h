#ifndef WINDOW_PROGRAM_DIALOGUE_TEXTS_H
#define WINDOW_PROGRAM_DIALOGUE_TEXTS_H

// The questions the two game programs ask on the terminal, exactly as they
// print them: the programs ask them, and the launcher recognises them in
// the programs' output to answer them and keep them off the player's
// terminal. The host question ends with a line end, the port questions
// with a blank (the answer is typed on the same line).
constexpr const char* CLIENT_HOST_PROMPT = "Entrez le IP auquel se connecter:";
constexpr const char* CLIENT_PORT_PROMPT = "Entrez le port auquel se connecter: ";
constexpr const char* SERVER_PORT_PROMPT = "Entrez le port a ecouter: ";

#endif
