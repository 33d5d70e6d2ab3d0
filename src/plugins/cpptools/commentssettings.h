#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace CppTools {

// How documentation comments are written. The group is the category followed
// directly by "DocumentationComments".
class CommentsSettings
{
public:
    CommentsSettings() = default;

    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, QSettings *s);

    bool equals(const CommentsSettings &other) const;
    friend bool operator==(const CommentsSettings &a, const CommentsSettings &b)
    { return a.equals(b); }
    friend bool operator!=(const CommentsSettings &a, const CommentsSettings &b)
    { return !a.equals(b); }

    bool enableDoxygen = true;
    bool generateBrief = true;
    bool leadingAsterisks = true;
};

} // namespace CppTools
