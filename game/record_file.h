#ifndef GAME_RECORD_FILE_H
#define GAME_RECORD_FILE_H

#include <string>

// The file a record named path is kept in: path itself or, when path is a
// symbolic link, the file the link names (links followed one after the
// other, a relative one from its own folder), so that the link stays a
// link and the record is written where it points. Returns 0, or ELOOP for
// links that lead round for ever.
int RecordTarget(const std::string& path, std::string& target);

// Why no record can be kept at path, or an empty text when one can: the
// name of a folder, of something that is not a regular file ("a FIFO, not
// a regular file"), a folder that cannot take a new file (its error's
// text, "No such file or directory"). A check that leaves nothing behind.
std::string RecordFileProblem(const std::string& path);

// Replaces the whole record file at path (RecordTarget) by text, so that
// the file holds either the old record or the new one, whenever the writer
// stops: text goes to a new hidden file beside it (CHiddenFile), flushed
// to the disk, then renamed over it. Something that is not a regular file
// is not replaced. Returns why it failed, or an empty text.
std::string ReplaceRecordFile(const std::string& path, const std::string& text);

#endif
