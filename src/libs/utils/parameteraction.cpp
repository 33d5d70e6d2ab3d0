/*
 * Switches an action between a fixed text and one with a parameter filled in. The other setters
 * only store their values; the visible text and the enabled state follow when setParameter() is
 * next called.
 */
#include "parameteraction.h"

namespace Utils {

ParameterAction::ParameterAction(const QString &emptyText, const QString &parameterText,
                                 EnablingMode mode, QObject *parent)
    : QAction(emptyText, parent),
      m_emptyText(emptyText),
      m_parameterText(parameterText),
      m_enablingMode(mode)
{
}

QString ParameterAction::emptyText() const
{
    return m_emptyText;
}

void ParameterAction::setEmptyText(const QString &text)
{
    m_emptyText = text;
}

QString ParameterAction::parameterText() const
{
    return m_parameterText;
}

void ParameterAction::setParameterText(const QString &text)
{
    m_parameterText = text;
}

ParameterAction::EnablingMode ParameterAction::enablingMode() const
{
    return m_enablingMode;
}

void ParameterAction::setEnablingMode(EnablingMode mode)
{
    m_enablingMode = mode;
}

void ParameterAction::setParameter(const QString &parameter)
{
    const bool enabled = !parameter.isEmpty();
    // With "Close %1", the parameter "a.txt" gives "Close a.txt"; an empty parameter gives
    // m_emptyText.
    setText(enabled ? m_parameterText.arg(parameter) : m_emptyText);
    if (m_enablingMode == EnabledWithParameter)
        setEnabled(enabled);
}

} // namespace Utils
