#include "quickfixoperation.h"

namespace TextEditor {

QuickFixOperation::QuickFixOperation(int priority)
    : m_priority(priority)
{
    // Registered by name, so that the type is known to QMetaType::type()
    // before any operation has been put into a QVariant.
    static const int typeId = qRegisterMetaType<QuickFixOperation::Ptr>(
                "TextEditor::QuickFixOperation::Ptr");
    Q_UNUSED(typeId)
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
