#pragma once

#include <QString>

namespace Core::Internal {

// The auto-save copies this installation wrote, kept in the user's settings.
// A repository can carry a newer "x.autosave" beside x: only a copy noted
// here, unchanged since, is taken for lost work; any other is left alone.
class AutoSaveRecords
{
public:
    // Notes the copy as it is on disk now, and forgets copies that are gone.
    static void add(const QString &copyName);
    static void remove(const QString &copyName);
    // Whether the file is a copy that add() noted, of the same size and
    // contents. Only a noted copy is read.
    static bool contains(const QString &copyName);
};

} // namespace Core::Internal
