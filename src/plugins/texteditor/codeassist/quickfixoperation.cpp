#include "quickfixoperation.h"

namespace TextEditor {

QuickFixOperation::QuickFixOperation(int priority)
    : m_priority(priority)
{
}

QuickFixOperation::~QuickFixOperation() = default;

int QuickFixOperation::priority() const
{
    return m_priority;
}

QString QuickFixOperation::description() const
{
    return m_description;
}

void QuickFixOperation::setPriority(int priority)
{
    m_priority = priority;
}

void QuickFixOperation::setDescription(const QString &description)
{
    m_description = description;
}

} // namespace TextEditor
