/*
 * Implements a code style whose language value is an invalid QVariant and ignores writes, so that
 * only the inherited tab settings carry data.
 */
#include "simplecodestylepreferences.h"

namespace TextEditor {

SimpleCodeStylePreferences::SimpleCodeStylePreferences(QObject *parent)
    : ICodeStylePreferences(parent)
{
}

QVariant SimpleCodeStylePreferences::value() const
{
    return QVariant();
}

void SimpleCodeStylePreferences::setValue(const QVariant &)
{
}

QString SimpleCodeStylePreferences::settingsSuffix() const
{
    return QStringLiteral("TabPreferences");
}

} // namespace TextEditor
