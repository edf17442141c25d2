// A scripted stand-in for a UCI chess engine, for tests that must not need
// a real one. Usage:
//   fake_engine [--log FILE] [--no-skill] [--skill-option LINE] [--name NAME]
//               [--no-uciok] [--deaf] [--sleeper FILE] [--exit-at-start N]
//               [--crlf] [--long-line] [REPLY...]
// Each REPLY answers one "go", in order: a move text gives "bestmove TEXT"
// after an info line; "none" gives "bestmove (none)" and an empty reply
// "bestmove" alone; "die" ends the program with status 3; "silent" stops
// answering and reading for good (the program sleeps until it is killed);
// "flood" writes info lines without end and never answers; "mute" closes
// its output and sleeps until it is killed; "think" waits
// for "stop" and then answers "bestmove a7a6". A "go" after the last reply
// ends the program with status 4. Every line received is appended to the
// log file. "quit" and the end of input end the program with status 0.
// --skill-option replaces the "Skill Level" option line; --name the name
// given in "id name"; --deaf stops reading after "readyok" (the program
// sleeps until it is killed); --sleeper starts a "sleep 300" that shares
// our output and writes its process id to FILE.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool crlf = false;

void Say(const std::string& line)
{
    std::string text = line + (crlf ? "\r\n" : "\n");
    // Written directly, unbuffered, as a real engine flushes every line.
    if (write(STDOUT_FILENO, text.data(), text.size()) != (ssize_t)text.size())
        std::exit(0);
}

[[noreturn]] void SleepForEver()
{
    for (;;)
        pause();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string logPath, sleeperPath;
    std::string skillOption = "option name Skill Level type spin default 20 min 0 max 20";
    std::string name = "Fake Engine 1.0";
    bool uciok = true, longLine = false, deaf = false;
    std::vector<std::string> replies;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--log" && i + 1 < argc)
            logPath = argv[++i];
        else if (arg == "--no-skill")
            skillOption.clear();
        else if (arg == "--skill-option" && i + 1 < argc)
            skillOption = argv[++i];
        else if (arg == "--name" && i + 1 < argc)
            name = argv[++i];
        else if (arg == "--deaf")
            deaf = true;
        else if (arg == "--sleeper" && i + 1 < argc)
            sleeperPath = argv[++i];
        else if (arg == "--no-uciok")
            uciok = false;
        else if (arg == "--exit-at-start" && i + 1 < argc)
            return std::atoi(argv[++i]);
        else if (arg == "--crlf")
            crlf = true;
        else if (arg == "--long-line")
            longLine = true;
        else
            replies.push_back(arg);
    }
    std::ofstream log;
    if (!logPath.empty())
        log.open(logPath, std::ios::app);

    if (!sleeperPath.empty()) {
        const pid_t sleeper = fork();
        if (sleeper == 0) {
            execl("/bin/sleep", "sleep", "300", (char*)nullptr);
            _exit(127);
        }
        std::ofstream(sleeperPath) << sleeper << std::endl;
    }

    Say("Fake engine for tests");
    size_t next = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (log.is_open())
            log << line << std::endl;
        if (line == "uci") {
            if (!uciok)
                SleepForEver();
            Say("id name " + name);
            Say("id author nobody");
            if (!skillOption.empty())
                Say(skillOption);
            Say("option name Hash type spin default 16 min 1 max 1024");
            if (longLine)
                Say("info string " + std::string(100 * 1024, 'x'));
            Say("uciok");
        } else if (line == "isready") {
            Say("readyok");
            if (deaf)
                SleepForEver();
        } else if (line == "quit") {
            return 0;
        } else if (line.compare(0, 3, "go ") == 0) {
            if (next == replies.size())
                return 4;
            const std::string reply = replies[next++];
            if (reply == "die")
                return 3;
            if (reply == "silent")
                SleepForEver();
            if (reply == "mute") {
                close(STDOUT_FILENO);
                SleepForEver();
            }
            if (reply == "flood")
                for (;;)
                    Say("info depth 1 score cp 0 pv a2a3");
            if (reply == "think") {
                bool stopped = false;
                while (!stopped && std::getline(std::cin, line)) {
                    if (log.is_open())
                        log << line << std::endl;
                    stopped = line == "stop";
                }
                if (!stopped)
                    return 0;
                Say("bestmove a7a6");
                continue;
            }
            Say("info depth 1 score cp 0 pv a2a3");
            if (reply.empty())
                Say("bestmove");
            else
                Say(reply == "none" ? "bestmove (none)" : "bestmove " + reply + " ponder a7a6");
        }
    }
    return 0;
}
