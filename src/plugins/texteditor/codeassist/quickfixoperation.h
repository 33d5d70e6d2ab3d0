#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace TextEditor {

// One edit offered at the cursor. Operations are shared so that they can
// travel in a proposal item's data, as a QVariant of
// "TextEditor::QuickFixOperation::Ptr".
class QuickFixOperation
{
public:
    using Ptr = QSharedPointer<QuickFixOperation>;

    explicit QuickFixOperation(int priority);
    virtual ~QuickFixOperation();

    // A higher priority is listed first.
    virtual int priority() const;
    // The text the list shows.
    virtual QString description() const;
    virtual void perform() = 0;

    void setPriority(int priority);
    void setDescription(const QString &description);

private:
    Q_DISABLE_COPY(QuickFixOperation)

    int m_priority;
    QString m_description;
};

// What the factories fill for one request.
using QuickFixOperations = QList<QuickFixOperation::Ptr>;

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::QuickFixOperation::Ptr)
