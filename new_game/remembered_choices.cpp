/*
 * Keeps one set of dialog choices as text values under one group of a GLib key file. Loading
 * begins with a full set of defaults and then goes through the file key by key, so one unusable
 * entry does not cost the others. Choices picked from a list are taken only when that list still
 * holds them. Saving writes the same keys, with numbers as decimal text, so a key or a wording
 * changed on one side must change on the other.
 */
#include "new_game/remembered_choices.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#include <glibmm/fileutils.h>
#include <glibmm/keyfile.h>
#include <glibmm/miscutils.h>

#include "engine_peer_options/engine_levels.h"
#include "input/decimal_number.h"
#include "input/port_number.h"

namespace {

const char* const GROUP = "New game";

// The key's text, or fallback when it has none.
std::string Text(const Glib::RefPtr<Glib::KeyFile>& file, const char* key,
                 const std::string& fallback)
{
    // The group is tested first: has_key reports a missing group as an error, and this line stands
    // outside the try.
    if (!file->has_group(GROUP) || !file->has_key(GROUP, key))
        return fallback;
    // A key that exists can still throw here, for example when its value has an invalid escape
    // sequence or is not UTF-8.
    try {
        return file->get_string(GROUP, key);
    } catch (const Glib::Error&) {
        return fallback;
    }
}

int Port(const Glib::RefPtr<Glib::KeyFile>& file, const char* key, int fallback)
{
    int port = 0;
    // Read into a local, so a refused text such as 0 or a word gives fallback and not a half-read
    // number.
    return ReadDecimalInt(Text(file, key, ""), 1, MAX_PORT, port) ? port : fallback;
}

// Makes each missing folder of path's, the last one's included, private.
std::string MakeFolders(const std::string& folder)
{
    // The search starts at 1 so that the leading slash of an absolute path makes no empty step:
    // /a/b gives /a, then /a/b.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        // A folder that is already there counts as made and keeps the mode it has.
        if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make the folder " + step + ": " + strerror(errno);
        // Without a further slash, step was the whole of folder, so the last folder is done too.
        if (slash == std::string::npos)
            return "";
    }
}

}  // namespace

std::string RememberedChoicesPath()
{
    return Glib::get_user_config_dir() + "/velmora/new-game.ini";
}

CNewGameChoices LoadChoices(const std::string& path)
{
    CNewGameChoices choices;
    // Set before the first early return, so that the defaults given back for an unusable file
    // include a level.
    choices.level = DefaultLevel();
    struct stat info;
    // Kind and size are looked at before GLib loads the file, since load_from_file would take in
    // all of it. stat follows links, so a link to a regular file is accepted.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)
        || (size_t)info.st_size > MAX_CHOICES_BYTES)
        return choices;
    const Glib::RefPtr<Glib::KeyFile> file = Glib::KeyFile::create();
    try {
        if (!file->load_from_file(path))
            return choices;
    } catch (const Glib::Error&) {
        return choices;
    }
    if (const COpponentRow* row = FindOpponent(Text(file, "opponent", "")))
        choices.opponent = row->opponent;
    const std::string colour = Text(file, "colour", choices.colour);
    const std::vector<std::string>& colours = ColourChoices();
    if (std::find(colours.begin(), colours.end(), colour) != colours.end())
        choices.colour = colour;
    // The level's name is taken from the table's row, not from the file's text.
    if (const CEngineLevel* level = FindEngineLevel(Text(file, "level", "")))
        choices.level = level->name;
    choices.hostPort = Port(file, "host-port", choices.hostPort);
    choices.joinHost = Text(file, "join-host", choices.joinHost);
    choices.joinPort = Port(file, "join-port", choices.joinPort);
    choices.watchHost = Text(file, "watch-host", choices.watchHost);
    choices.watchPort = Port(file, "watch-port", choices.watchPort);
    const std::string control = Text(file, "time-control", choices.timeControl);
    const std::vector<std::string>& controls = TimeControlChoices();
    if (std::find(controls.begin(), controls.end(), control) != controls.end())
        choices.timeControl = control;
    // An increment may be 0, but the minutes start at 1.
    ReadDecimalInt(Text(file, "custom-minutes", ""), 1, MAX_CUSTOM_MINUTES, choices.customMinutes);
    ReadDecimalInt(Text(file, "custom-increment", ""), 0, CTimeControl::MAX_INCREMENT_SECONDS,
                   choices.customIncrement);
    return choices;
}

std::string SaveChoices(const CNewGameChoices& choices, const std::string& path)
{
    // The path must have a folder part, as the one from RememberedChoicesPath has; everything
    // before its last slash is made.
    const std::string folderProblem = MakeFolders(path.substr(0, path.rfind('/')));
    if (!folderProblem.empty())
        return folderProblem;
    const Glib::RefPtr<Glib::KeyFile> file = Glib::KeyFile::create();
    // The opponent is kept as its row's word, which FindOpponent looks up on loading, so the file
    // does not depend on the enum's numbers.
    file->set_string(GROUP, "opponent", OpponentRow(choices.opponent).word);
    file->set_string(GROUP, "colour", choices.colour);
    file->set_string(GROUP, "level", choices.level);
    file->set_string(GROUP, "host-port", std::to_string(choices.hostPort));
    file->set_string(GROUP, "join-host", choices.joinHost);
    file->set_string(GROUP, "join-port", std::to_string(choices.joinPort));
    file->set_string(GROUP, "watch-host", choices.watchHost);
    file->set_string(GROUP, "watch-port", std::to_string(choices.watchPort));
    file->set_string(GROUP, "time-control", choices.timeControl);
    file->set_string(GROUP, "custom-minutes", std::to_string(choices.customMinutes));
    file->set_string(GROUP, "custom-increment", std::to_string(choices.customIncrement));
    try {
        file->save_to_file(path);
    } catch (const Glib::Error& error) {
        return "cannot keep the choices in " + path + ": " + error.what();
    }
    return "";
}
