#pragma once

#include "breakpoint.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTextEdit;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace Debugger::Internal {

class Breakpoint;

// Edits every property of one breakpoint. What was typed for one type is
// kept while the user tries another and comes back.
class BreakpointDialog : public QDialog
{
    Q_OBJECT

public:
    // The groups of widgets, one bit per field of the parameters.
    enum Part : unsigned {
        NoParts = 0,
        FileAndLinePart = 0x1,
        FunctionPart = 0x2,
        AddressPart = 0x4,
        ExpressionPart = 0x8,
        ConditionPart = 0x10,
        IgnoreCountPart = 0x20,
        ThreadSpecPart = 0x40,
        ModulePart = 0x80,
        TracePointPart = 0x100,
        EnabledPart = 0x200,
        TypePart = 0x400,
        PathUsagePart = 0x800,
        CommandPart = 0x1000,
        MessagePart = 0x2000,
        OneShotPart = 0x4000,
        AllParts = 0x7fff
    };

    // An invalid handle means a new breakpoint is being added.
    BreakpointDialog(const Breakpoint &breakpoint, QWidget *parent);

    // True when the user accepted and something changed; data then holds
    // the new values and parts names the changed fields.
    bool runDialog(BreakpointParameters *data, BreakpointChangeMask *parts);

public slots:
    // The new type is read from the combo box.
    void typeChanged(int);

private:
    void showParts(unsigned mask, const BreakpointParameters &data);
    void readParts(unsigned mask, BreakpointParameters *data) const;
    void enableParts(unsigned mask);
    void clearPartsExcept(unsigned mask);
    void selectType(int type);
    BreakpointParameters currentParameters() const;

    unsigned m_enabledPartsMask = ~0u;
    BreakpointParameters m_savedParameters;
    int m_previousType = 0;
    bool m_firstTypeChange = true;

    QLabel *m_labelType;
    QComboBox *m_comboBoxType;
    QLabel *m_labelFileName;
    Utils::PathChooser *m_pathChooserFileName;
    QLabel *m_labelLineNumber;
    QLineEdit *m_lineEditLineNumber;
    QLabel *m_labelUseFullPath;
    QComboBox *m_comboBoxPathUsage;
    QLabel *m_labelEnabled;
    QCheckBox *m_checkBoxEnabled;
    QLabel *m_labelAddress;
    QLineEdit *m_lineEditAddress;
    QLabel *m_labelExpression;
    QLineEdit *m_lineEditExpression;
    QLabel *m_labelFunction;
    QLineEdit *m_lineEditFunction;
    QLabel *m_labelOneShot;
    QCheckBox *m_checkBoxOneShot;
    QLabel *m_labelCondition;
    QLineEdit *m_lineEditCondition;
    QLabel *m_labelIgnoreCount;
    QSpinBox *m_spinBoxIgnoreCount;
    QLabel *m_labelThreadSpec;
    QLineEdit *m_lineEditThreadSpec;
    QLabel *m_labelModule;
    QLineEdit *m_lineEditModule;
    QLabel *m_labelCommands;
    QTextEdit *m_textEditCommands;
    QLabel *m_labelTracepoint;
    QCheckBox *m_checkBoxTracepoint;
    QLabel *m_labelMessage;
    QLineEdit *m_lineEditMessage;
    QDialogButtonBox *m_buttonBox;
};

} // namespace Debugger::Internal
