/*
 * Passes the parent to QObject, which then owns the external editor.
 */
#include "iexternaleditor.h"

namespace Core {

IExternalEditor::IExternalEditor(QObject *parent)
    : QObject(parent)
{
}

} // namespace Core
