#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The events CDB breaks on ("sxe" codes), as check boxes with a parameter
// field for those that take one. Its value is one entry per checked event,
// "code" or "code:parameter", in the order of the check boxes.
class CdbBreakEventWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CdbBreakEventWidget(QWidget *parent = nullptr);

    QStringList eventList() const;
    // Codes it does not know are dropped, and parameters of events without a field.
    void setEventList(const QStringList &events);
    QString eventParameter(int index) const;

private:
    void clearEvents();

    QList<QCheckBox *> m_checkBoxes;
    QList<QLineEdit *> m_lineEdits;  // null for events without a parameter
};

} // namespace Debugger::Internal
