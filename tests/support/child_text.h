#ifndef TESTS_SUPPORT_CHILD_TEXT_H
#define TESTS_SUPPORT_CHILD_TEXT_H

#include <functional>
#include <string>

// Runs body in a child process of this one, for what a test must change in
// a process of its own (a namespace, a limit), and returns the text body
// returned; "" when the child ended otherwise (body ends it with _exit and
// a status other than 0 where it cannot set itself up).
std::string TextFromChild(const std::function<std::string()>& body);

#endif
