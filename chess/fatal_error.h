#ifndef CHESS_FATAL_ERROR_H
#define CHESS_FATAL_ERROR_H

#include <cstddef>
#include <new>
#include <string>
#include <utility>

// The one text of every memory failure, written as it is to standard error.
inline constexpr char NOT_SUFFICIENT_MEMORY[] = "Not sufficient memory.\n";

// The exception for fatal conditions (memory exhaustion).
class CFatalError {
public:
    explicit CFatalError(const std::string& text);
    std::string GetMessage() const;

    std::string message;
};

// Writes the fatal message unchanged to standard error and ends the
// process with status 1.
[[noreturn]] void ExitOnFatal(const CFatalError& error);
// Called where an allocation fails outside a CFatalError handler.
[[noreturn]] void ExitOutOfMemory();
// Throws the CFatalError of a memory failure. Out of line and cold, so
// that an allocation tested inline needs no frame for the throw.
[[noreturn]] __attribute__((cold)) void ThrowOutOfMemory();
// Marks the calling thread as one that must not end the process itself: on
// it, ExitOnFatal and ExitOutOfMemory raise std::bad_alloc instead, and the
// thread hands the failure to the thread that ends the program.
void RaiseMemoryFailuresOnThisThread();

// Runs step; a CFatalError or a std::bad_alloc out of it (making the
// CFatalError can fail too) ends the process as ExitOnFatal and
// ExitOutOfMemory do.
template <class Step>
void RunOrExitOnFatal(Step step)
{
    try {
        step();
    } catch (const CFatalError& error) {
        ExitOnFatal(error);
    } catch (const std::bad_alloc&) {
        ExitOutOfMemory();
    }
}

namespace fatal_error_internal {

// new (std::nothrow) of an object, or of an array for T = E[].
template <class T>
struct NothrowNew {
    template <class... Args>
    static T* Make(Args&&... args)
    {
        return new (std::nothrow) T(std::forward<Args>(args)...);
    }
};
template <class E>
struct NothrowNew<E[]> {
    static E* Make(std::size_t count) { return new (std::nothrow) E[count]; }
};

// What is made, or the failure's handling when nothing could be.
template <class T, void (*fail)(), class... Args>
auto NewOr(Args&&... args)
{
    auto* made = NothrowNew<T>::Make(std::forward<Args>(args)...);
    if (!made)
        fail();
    return made;
}

}  // namespace fatal_error_internal

// The two policies for an allocation that fails, by where it is made:
// NewOrThrow below a handler of CFatalError (a board's constructors and
// assignment run under RunOrExitOnFatal, the board view's pick-up catches
// it), which then ends the program; NewOrExit where no handler is above, so
// that the process ends on the spot as ExitOutOfMemory does. Both make
// new T(args...), or new E[count] for T = E[], with new (std::nothrow), so
// a class's own operator new (the pieces' pool) serves it.
template <class T, class... Args>
auto NewOrThrow(Args&&... args)
{
    return fatal_error_internal::NewOr<T, ThrowOutOfMemory>(std::forward<Args>(args)...);
}

template <class T, class... Args>
auto NewOrExit(Args&&... args)
{
    return fatal_error_internal::NewOr<T, ExitOutOfMemory>(std::forward<Args>(args)...);
}

#endif
