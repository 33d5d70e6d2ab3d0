#pragma once

#include <QSharedPointer>
#include <QString>

namespace TextEditor {
namespace Internal {

class HighlightDefinition;

// What the definition reader needs of the definition manager to follow
// "Context##Definition" references. Abstract so that the reader runs without
// a manager.
class DefinitionLookup
{
public:
    virtual ~DefinitionLookup() = default;

    // Empty when no definition of that name is registered.
    virtual QString definitionIdForName(const QString &name) const = 0;
    // Whether that definition is being read right now (a cycle between definitions).
    virtual bool isLoadingDefinition(const QString &id) const = 0;
    // Read on first use; null when it cannot be had.
    virtual QSharedPointer<HighlightDefinition> highlightDefinition(const QString &id) = 0;
};

} // namespace Internal
} // namespace TextEditor
