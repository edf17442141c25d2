#include "programs/panel/game_launch.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include "process/child_error.h"

namespace {

// The last lines of its errors, or of its output, that say why it failed.
const size_t SHOWN_ERROR_LINES = 4;
const size_t SHOWN_OUTPUT_LINES = 1;

// How often the launcher's end is looked for once its output has closed.
const int END_LOOK_MS = 50;

// Writes bytes to fd as far as it takes them: our own output going away
// must not hold the game.
void PassOn(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0)
            return;
        done += (size_t)wrote;
    }
}

// The end of text that fits in most bytes, from a line's start.
std::string KeptEnd(const std::string& text, size_t most)
{
    if (text.size() <= most)
        return text;
    const size_t from = text.find('\n', text.size() - most);
    return from == std::string::npos ? text.substr(text.size() - most) : text.substr(from + 1);
}

// The last lines of text that are not blank, at most count.
std::string LastLinesOf(const std::string& text, size_t count)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    std::string shown;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        shown += (shown.empty() ? "" : "\n") + lines[i];
    return shown;
}

}  // namespace

std::string CGameLaunch::LauncherPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "velmora";
    std::string folder(path, (size_t)length);
    return folder.substr(0, folder.rfind('/') + 1) + "velmora";
}

CGameLaunch::~CGameLaunch() { Stop(); }

bool CGameLaunch::Start(const std::vector<std::string>& words, std::string& problem)
{
    Stop();
    CChildProcess::COptions options;
    options.argv = {LauncherPath()};
    options.argv.insert(options.argv.end(), words.begin(), words.end());
    // The dialog shows the failure: the launcher pops no window of its own.
    options.argv.push_back("--no-failure-window");
    options.errorsOnPipe = true;
    try {
        child = std::make_unique<CChildProcess>(options);
    } catch (const CChildError& error) {
        problem = "cannot run " + options.argv[0] + ": " + error.what();
        return false;
    }
    child->CloseInputWhenWritten();
    errors.clear();
    output.clear();
    using Stream = CChildProcess::Stream;
    for (auto [stream, watch] : {std::make_pair(Stream::kOutput, &outputWatch),
                                 std::make_pair(Stream::kErrors, &errorWatch)})
        *watch = Glib::signal_io().connect(
            [this, stream = stream](Glib::IOCondition condition) {
                return Read(stream, condition);
            },
            child->Descriptor(stream), Glib::IOCondition::IO_IN | Glib::IOCondition::IO_HUP);
    return true;
}

bool CGameLaunch::Read(CChildProcess::Stream stream, Glib::IOCondition)
{
    std::string bytes;
    const bool open = child->ReadSome(stream, bytes);
    if (stream == CChildProcess::Stream::kErrors) {
        PassOn(STDERR_FILENO, bytes);
        errors = KeptEnd(errors + bytes, KEPT_ERROR_BYTES);
    } else {
        PassOn(STDOUT_FILENO, bytes);
        output = KeptEnd(output + bytes, KEPT_ERROR_BYTES);
    }
    if (!open && child->Descriptor(CChildProcess::Stream::kOutput) < 0
        && child->Descriptor(CChildProcess::Stream::kErrors) < 0)
        endWatch = Glib::signal_timeout().connect(
            [this] {
                CheckEnd();
                return child != nullptr;
            },
            END_LOOK_MS);
    return open;
}

void CGameLaunch::CheckEnd()
{
    if (!child || !child->HasEnded())
        return;
    const CChildProcess::CEnd end = child->End();
    const int status = end.how == CChildProcess::CEnd::How::kExited ? end.number : 1;
    child.reset();
    if (onEnded)
        onEnded(status, errors.find_first_not_of(" \t\r\n") == std::string::npos
                            ? LastLinesOf(output, SHOWN_OUTPUT_LINES)
                            : LastLinesOf(errors, SHOWN_ERROR_LINES));
}

void CGameLaunch::Stop()
{
    outputWatch.disconnect();
    errorWatch.disconnect();
    endWatch.disconnect();
    // Asked to end, the launcher ends its game's programs first.
    if (child) {
        child->Signal(SIGTERM);
        child->Stop(CChildProcess::STOP_GRACE_MS);
    }
    child.reset();
}
