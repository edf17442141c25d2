/*
 * Hands the argument reader a callback that parses the option's text into control and returns an
 * error text, empty on success.
 */
#include "game/time_control_option.h"

void ClockOption(CArguments& arguments, std::optional<CTimeControl>& control)
{
    arguments.ReadOption(CLOCK_OPTION, "a time control", [&control](const std::string& text) {
        // A bad value leaves control empty, whatever it held before.
        control = CTimeControl::Parse(text);
        if (control)
            return std::string();
        return std::string(CLOCK_OPTION) + " must be " + CTimeControl::FORMAT + ", not "
               + Quoted(text);
    });
}
