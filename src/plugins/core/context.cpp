/*
 * Keeps the context ids, widget and help id of an IContext; the widget is held through a QPointer,
 * so widget() returns null once the widget is destroyed.
 */
#include "context.h"

#include <QWidget>

namespace Core {

IContext::IContext(QObject *parent)
    : QObject(parent)
{
}

Context IContext::context() const
{
    return m_context;
}

QWidget *IContext::widget() const
{
    return m_widget;
}

QString IContext::contextHelpId() const
{
    return m_contextHelpId;
}

void IContext::setContext(const Context &context)
{
    m_context = context;
}

void IContext::setWidget(QWidget *widget)
{
    m_widget = widget;
}

void IContext::setContextHelpId(const QString &id)
{
    m_contextHelpId = id;
}

} // namespace Core
