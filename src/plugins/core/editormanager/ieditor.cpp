/*
 * Neutral defaults for the optional editor operations, so a subclass overrides just what it
 * supports.
 */
#include "ieditor.h"

namespace Core {

IEditor::IEditor(QObject *parent)
    : IContext(parent)
{
}

IEditor *IEditor::duplicate()
{
    return nullptr;
}

QByteArray IEditor::saveState() const
{
    return QByteArray();
}

// Ignores the state yet reports success, matching the empty state saved by default.
bool IEditor::restoreState(const QByteArray &state)
{
    return true;
}

int IEditor::currentLine() const
{
    return 0;
}

int IEditor::currentColumn() const
{
    return 0;
}

void IEditor::gotoLine(int line, int column, bool centerLine)
{
}

bool IEditor::isDesignModePreferred() const
{
    return false;
}

} // namespace Core
