/*
 * Passes the parent to QObject and keeps no state itself.
 */
#include "icodestylepreferencesfactory.h"

namespace TextEditor {

ICodeStylePreferencesFactory::ICodeStylePreferencesFactory(QObject *parent)
    : QObject(parent)
{
}

} // namespace TextEditor
