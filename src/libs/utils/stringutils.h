#pragma once

#include "utils_global.h"

#include <QRegExp>
#include <QString>
#include <QStringList>

namespace Utils {

// The longest leading text that all strings share, compared exactly.
// The value of a hexadecimal digit, or -1 for any other character.
ORBELIN_UTILS_EXPORT int hexDigitValue(char c);

ORBELIN_UTILS_EXPORT QString commonPrefix(const QStringList &strings);

// The deepest folder that all paths share, without a separator at its end;
// empty when they share none. Accepts "/" and, failing that, "\".
ORBELIN_UTILS_EXPORT QString commonPath(const QStringList &files);

// The longest common parent folder of folder paths given with a trailing "/".
ORBELIN_UTILS_EXPORT QString commonParentPath(const QStringList &paths);

// A settings group name made of an id text: a leading letter and dot go, and
// every character but letters, digits and '_' becomes '_'.
ORBELIN_UTILS_EXPORT QString settingsGroupKey(const QString &id);

// A case-sensitive, non-greedy expression in the default syntax.
ORBELIN_UTILS_EXPORT QRegExp createMinimalRegExp(const QString &pattern);

// The length in UTF-16 units of the character at index i (which must be in
// the text): two for a letter outside the basic plane, one otherwise.
ORBELIN_UTILS_EXPORT int characterLength(const QString &text, int i);

// The code point of the character at index i (which must be in the text).
ORBELIN_UTILS_EXPORT uint characterAt(const QString &text, int i);

} // namespace Utils
