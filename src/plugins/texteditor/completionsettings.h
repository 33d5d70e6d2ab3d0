/*
 * A plain value type for the completion preferences, with public fields whose initialisers hold
 * until something is read into them. It converts in two ways, to and from a QSettings group and to
 * and from a variant map, and both comparison operators go through equals. The metatype
 * declaration at the end lets an object travel inside a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// How code completion matches and when it appears, and the typing aids that go with it.
class CompletionSettings
{
public:
    // The numbers are written out, so moving an enumerator within the list doesn't change its
    // value.
    enum CaseSensitivity {
        CaseInsensitive = 0,
        CaseSensitive = 1,
        FirstLetterCaseSensitive = 2
    };

    enum CompletionTrigger {
        ManualCompletion = 0,
        TriggeredCompletion = 1,
        AutomaticCompletion = 2
    };

    // The group is the prefix followed directly by "Completion".
    void toSettings(const QString &prefix, QSettings *s) const;
    void fromSettings(const QString &prefix, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const CompletionSettings &other) const;
    friend bool operator==(const CompletionSettings &a, const CompletionSettings &b)
    { return a.equals(b); }
    friend bool operator!=(const CompletionSettings &a, const CompletionSettings &b)
    { return !a.equals(b); }

    CaseSensitivity caseSensitivity = CaseInsensitive;
    CompletionTrigger completionTrigger = AutomaticCompletion;
    int automaticProposalTimeoutInMs = 400;
    bool autoInsertBrackets = true;
    bool surroundingAutoBrackets = true;
    bool partiallyComplete = true;
    bool spaceAfterFunctionName = false;
    bool autoSplitStrings = true;
};

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::CompletionSettings)
