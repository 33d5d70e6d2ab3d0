/*
 * Lets the user edit one breakpoint in a modal dialog whose fields follow the chosen type.
 * runDialog fills the widgets, waits in exec and compares what it reads back with what it got. The
 * fields are grouped into parts of a bit mask, on which the show, read, enable and clear methods
 * work. typeChanged joins them: it stores the old type's fields in m_savedParameters, then sets up
 * the fields for the new type. That member must hold the caller's parameters before the first type
 * is selected, because fields are filled from it.
 */
#include "breakpointdialog.h"

#include "debuggercapabilities.h"
#include "breakpointitem.h"
#include "debuggerengine.h"

#include <utils/orbassert.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <climits>

namespace Debugger::Internal {

namespace {


// The parts every code breakpoint and watchpoint shares.
const unsigned CommonParts = BreakpointDialog::ConditionPart | BreakpointDialog::IgnoreCountPart
        | BreakpointDialog::ThreadSpecPart | BreakpointDialog::TracePointPart
        | BreakpointDialog::CommandPart | BreakpointDialog::OneShotPart;

// The widget parts each type shows, and what is kept of it across a change.
unsigned partsOfType(int type)
{
    // The same mask decides what typeChanged stores on leaving a type and what it fills on
    // entering one. Changing from a function to an address breakpoint stores the function, module
    // and common parts, then fills the address and the common ones.
    switch (type) {
    case BreakpointByFileAndLine:
        return BreakpointDialog::FileAndLinePart | BreakpointDialog::ModulePart | CommonParts;
    case BreakpointByFunction:
        return BreakpointDialog::FunctionPart | BreakpointDialog::ModulePart | CommonParts;
    case BreakpointByAddress:
    case WatchpointAtAddress:
        return BreakpointDialog::AddressPart | CommonParts;
    case WatchpointAtExpression:
        return BreakpointDialog::ExpressionPart | CommonParts;
    case BreakpointOnQmlSignalEmit:
        return BreakpointDialog::FunctionPart;
    // Throw, catch, main, fork, exec, syscall and JavaScript throw end up here: typeChanged names
    // their parts itself, and nothing is stored when one of them is left.
    default:
        return BreakpointDialog::NoParts;
    }
}

// "0x"/"0X" hexadecimal, a leading "0" octal, else decimal; 0 for anything else.
quint64 addressFromText(const QString &text)
{
    bool ok = false;
    // Base 0 makes Qt choose the base by the prefix. showParts writes the address with "0x", so an
    // address that is not edited reads back as the same number.
    const quint64 value = text.toULongLong(&ok, 0);
    return ok ? value : 0;
}

} // namespace

// The commands edit: as wide as a text edit wants, but only 100 pixels high.
class SmallTextEdit : public QTextEdit
{
public:
    explicit SmallTextEdit(QWidget *parent) : QTextEdit(parent) {}
    QSize sizeHint() const override { return QSize(QTextEdit::sizeHint().width(), 100); }
    // With the minimum equal to the preferred size, the layout does not squeeze the edit below 100
    // pixels.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Builds the widgets but fills in no breakpoint values, which is left to runDialog. The breakpoint
// serves only to find its engine and what that engine supports.
BreakpointDialog::BreakpointDialog(const Breakpoint &breakpoint, QWidget *parent)
    : QDialog(parent)
    , m_savedParameters(UnknownBreakpointType)
{
    setWindowTitle(tr("Edit Breakpoint Properties"));

    auto groupBoxBasic = new QGroupBox(tr("Basic"), this);

    // Match the type values 1 to 13.
    const QStringList types = {
        tr("File name and line number"),
        tr("Function name"),
        tr("Break on memory address"),
        tr("Break when C++ exception is thrown"),
        tr("Break when C++ exception is caught"),
        tr("Break when function \"main\" starts"),
        tr("Break when a new process is forked"),
        tr("Break when a new process is executed"),
        tr("Break when a system call is executed"),
        tr("Break on data access at fixed address"),
        tr("Break on data access at address given by expression"),
        tr("Break on QML signal emit"),
        tr("Break when JavaScript exception is thrown")
    };
    // The position in the list is the type value minus 1, and typeChanged, selectType and
    // currentParameters convert by that rule. The 13 entries plus 1 must equal LastBreakpointType,
    // 14; a new type needs its text at the matching place.
    ORB_ASSERT(types.size() + 1 == LastBreakpointType, );
    m_comboBoxType = new QComboBox(groupBoxBasic);
    m_comboBoxType->setMaxVisibleItems(20);
    m_comboBoxType->addItems(types);
    m_labelType = new QLabel(tr("Breakpoint &type:"), groupBoxBasic);

    m_pathChooserFileName = new Utils::PathChooser(groupBoxBasic);
    m_pathChooserFileName->setHistoryCompleter(QLatin1String("Debugger.Breakpoint.File.History"));
    m_pathChooserFileName->setExpectedKind(Utils::PathChooser::File);
    m_labelFileName = new QLabel(tr("&File name:"), groupBoxBasic);

    m_lineEditLineNumber = new QLineEdit(groupBoxBasic);
    m_labelLineNumber = new QLabel(tr("&Line number:"), groupBoxBasic);

    m_checkBoxEnabled = new QCheckBox(groupBoxBasic);
    m_labelEnabled = new QLabel(tr("&Enabled:"), groupBoxBasic);

    m_lineEditAddress = new QLineEdit(groupBoxBasic);
    m_labelAddress = new QLabel(tr("&Address:"), groupBoxBasic);

    m_lineEditExpression = new QLineEdit(groupBoxBasic);
    m_labelExpression = new QLabel(tr("&Expression:"), groupBoxBasic);

    m_lineEditFunction = new QLineEdit(groupBoxBasic);
    m_labelFunction = new QLabel(tr("Fun&ction:"), groupBoxBasic);

    m_checkBoxOneShot = new QCheckBox(groupBoxBasic);
    m_labelOneShot = new QLabel(tr("&One shot only:"), groupBoxBasic);

    auto groupBoxAdvanced = new QGroupBox(tr("Advanced"), this);

    m_lineEditCondition = new QLineEdit(groupBoxAdvanced);
    m_labelCondition = new QLabel(tr("C&ondition:"), groupBoxAdvanced);

    m_spinBoxIgnoreCount = new QSpinBox(groupBoxAdvanced);
    m_spinBoxIgnoreCount->setMinimum(0);
    // The default maximum of a QSpinBox is 99, and setValue would silently cut a larger count to
    // it. INT_MAX lets every positive ignoreCount through.
    m_spinBoxIgnoreCount->setMaximum(INT_MAX);
    m_labelIgnoreCount = new QLabel(tr("&Ignore count:"), groupBoxAdvanced);

    m_lineEditThreadSpec = new QLineEdit(groupBoxAdvanced);
    m_labelThreadSpec = new QLabel(tr("&Threads:"), groupBoxAdvanced);

    const QString pathToolTip = tr(
        "<p>Determines how the path is specified when setting breakpoints:</p><ul>"
        "<li><i>Use Engine Default</i>: Preferred setting of the debugger engine.</li>"
        "<li><i>Use Full Path</i>: Pass full path, avoiding ambiguities should files of the "
        "same name exist in several modules. This is the engine default for CDB and LLDB.</li>"
        "<li><i>Use File Name</i>: Pass the file name only. This is useful when using a source "
        "tree whose location does not match the one used when building the modules. It is the "
        "engine default for GDB as using full paths can be slow with this engine.</li></ul>");
    // The order must follow PathUsage, because showParts and readParts use the index as the enum
    // value: 0 engine default, 1 full path, 2 file name.
    m_comboBoxPathUsage = new QComboBox(groupBoxAdvanced);
    m_comboBoxPathUsage->addItem(tr("Use Engine Default"));
    m_comboBoxPathUsage->addItem(tr("Use Full Path"));
    m_comboBoxPathUsage->addItem(tr("Use File Name"));
    m_comboBoxPathUsage->setToolTip(pathToolTip);
    m_labelUseFullPath = new QLabel(tr("Pat&h:"), groupBoxAdvanced);
    m_labelUseFullPath->setToolTip(pathToolTip);

    const QString moduleToolTip = tr(
        "<p>Specifying the module (base name of the library or executable) for function or "
        "file type breakpoints can significantly speed up debugger start-up times (CDB, LLDB).");
    m_lineEditModule = new QLineEdit(groupBoxAdvanced);
    m_lineEditModule->setToolTip(moduleToolTip);
    m_labelModule = new QLabel(tr("&Module:"), groupBoxAdvanced);
    m_labelModule->setToolTip(moduleToolTip);

    const QString commandsToolTip = tr(
        "<p>Debugger commands to be executed when the breakpoint is hit. This feature is only "
        "available for GDB.");
    m_textEditCommands = new SmallTextEdit(groupBoxAdvanced);
    m_textEditCommands->setToolTip(commandsToolTip);
    m_labelCommands = new QLabel(tr("&Commands:"), groupBoxAdvanced);
    m_labelCommands->setToolTip(commandsToolTip);

    m_checkBoxTracepoint = new QCheckBox(groupBoxAdvanced);
    m_labelTracepoint = new QLabel(tr("T&racepoint only:"), groupBoxAdvanced);

    m_lineEditMessage = new QLineEdit(groupBoxAdvanced);
    m_labelMessage = new QLabel(tr("&Message:"), groupBoxAdvanced);

    // The mnemonics of the labels move the focus to their fields.
    m_labelType->setBuddy(m_comboBoxType);
    m_labelFileName->setBuddy(m_pathChooserFileName);
    m_labelLineNumber->setBuddy(m_lineEditLineNumber);
    m_labelEnabled->setBuddy(m_checkBoxEnabled);
    m_labelAddress->setBuddy(m_lineEditAddress);
    m_labelExpression->setBuddy(m_lineEditExpression);
    m_labelFunction->setBuddy(m_lineEditFunction);
    m_labelOneShot->setBuddy(m_checkBoxOneShot);
    m_labelCondition->setBuddy(m_lineEditCondition);
    m_labelIgnoreCount->setBuddy(m_spinBoxIgnoreCount);
    m_labelThreadSpec->setBuddy(m_lineEditThreadSpec);
    m_labelUseFullPath->setBuddy(m_comboBoxPathUsage);
    m_labelModule->setBuddy(m_lineEditModule);
    m_labelCommands->setBuddy(m_textEditCommands);
    m_labelTracepoint->setBuddy(m_checkBoxTracepoint);
    m_labelMessage->setBuddy(m_lineEditMessage);

    auto basicLayout = new QFormLayout(groupBoxBasic);
    basicLayout->addRow(m_labelType, m_comboBoxType);
    basicLayout->addRow(m_labelFileName, m_pathChooserFileName);
    basicLayout->addRow(m_labelLineNumber, m_lineEditLineNumber);
    basicLayout->addRow(m_labelEnabled, m_checkBoxEnabled);
    basicLayout->addRow(m_labelAddress, m_lineEditAddress);
    basicLayout->addRow(m_labelExpression, m_lineEditExpression);
    basicLayout->addRow(m_labelFunction, m_lineEditFunction);
    basicLayout->addRow(m_labelOneShot, m_checkBoxOneShot);

    auto leftLayout = new QFormLayout;
    leftLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    leftLayout->addRow(m_labelCondition, m_lineEditCondition);
    leftLayout->addRow(m_labelIgnoreCount, m_spinBoxIgnoreCount);
    leftLayout->addRow(m_labelThreadSpec, m_lineEditThreadSpec);
    leftLayout->addRow(m_labelUseFullPath, m_comboBoxPathUsage);
    leftLayout->addRow(m_labelModule, m_lineEditModule);

    auto rightLayout = new QFormLayout;
    rightLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    rightLayout->addRow(m_labelCommands, m_textEditCommands);
    rightLayout->addRow(m_labelTracepoint, m_checkBoxTracepoint);
    rightLayout->addRow(m_labelMessage, m_lineEditMessage);

    auto advancedLayout = new QHBoxLayout(groupBoxAdvanced);
    advancedLayout->addLayout(leftLayout);
    advancedLayout->addSpacing(15);
    advancedLayout->addLayout(rightLayout);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto dialogLayout = new QVBoxLayout(this);
    dialogLayout->addWidget(groupBoxBasic);
    dialogLayout->addSpacing(10);
    dialogLayout->addWidget(groupBoxAdvanced, 10);
    dialogLayout->addSpacing(10);
    dialogLayout->addWidget(m_buttonBox);

    // activated fires only when the user picks an entry, not on setCurrentIndex, which is why
    // selectType calls typeChanged itself. With currentIndexChanged, typeChanged could run twice
    // there.
    connect(m_comboBoxType, QOverload<int>::of(&QComboBox::activated),
            this, &BreakpointDialog::typeChanged);

    // A capability the engine lacks takes its part out of the mask, so enableParts keeps it
    // disabled for whatever type is chosen. The field is still filled and read, so disabling it
    // does not lose its value. Without a valid breakpoint or an engine, nothing is taken out.
    if (breakpoint.isValid()) {
        if (DebuggerEngine *engine = breakpoint.engine()) {
            if (!engine->hasCapability(BreakpointConditionCapability))
                m_enabledPartsMask &= ~ConditionPart;
            if (!engine->hasCapability(BreakpointModuleCapability))
                m_enabledPartsMask &= ~ModulePart;
            if (!engine->hasCapability(TracepointCapability))
                m_enabledPartsMask &= ~TracePointPart;
        }
    }
}

// Fills the fields of the given parts, but sets the enabled box, the path choice and the message
// at every call. typeChanged therefore runs clearPartsExcept afterwards to empty what does not
// belong to the type.
void BreakpointDialog::showParts(unsigned mask, const BreakpointParameters &data)
{
    m_checkBoxEnabled->setChecked(data.enabled);
    m_comboBoxPathUsage->setCurrentIndex(data.pathUsage);
    m_lineEditMessage->setText(data.message);

    if (mask & FileAndLinePart) {
        m_pathChooserFileName->setPath(data.fileName);
        m_lineEditLineNumber->setText(QString::number(data.lineNumber));
    }
    if (mask & FunctionPart)
        m_lineEditFunction->setText(data.functionName);
    if (mask & AddressPart) {
        // Address 0 means none and shows as an empty field, which addressFromText reads back as 0;
        // 255 shows as "0xff".
        m_lineEditAddress->setText(data.address
                                   ? QLatin1String("0x") + QString::number(data.address, 16)
                                   : QString());
    }
    if (mask & ExpressionPart)
        m_lineEditExpression->setText(data.expression);
    if (mask & ConditionPart)
        m_lineEditCondition->setText(QString::fromUtf8(data.condition));
    if (mask & IgnoreCountPart)
        m_spinBoxIgnoreCount->setValue(data.ignoreCount);
    if (mask & ThreadSpecPart)
        m_lineEditThreadSpec->setText(threadSpecText(data.threadSpec));
    if (mask & ModulePart)
        m_lineEditModule->setText(data.module);
    if (mask & OneShotPart)
        m_checkBoxOneShot->setChecked(data.oneShot);
    if (mask & TracePointPart)
        m_checkBoxTracepoint->setChecked(data.tracepoint);
    // setPlainText keeps the commands as they are; setText could take text with angle brackets for
    // HTML.
    if (mask & CommandPart)
        m_textEditCommands->setPlainText(data.command);
}

// Writes the fields of the given parts, plus enabled, and leaves the rest of data alone. This lets
// m_savedParameters collect values over several type changes: a saved file name is still there
// after a function name has been stored.
void BreakpointDialog::readParts(unsigned mask, BreakpointParameters *data) const
{
    data->enabled = m_checkBoxEnabled->isChecked();

    if (mask & FileAndLinePart) {
        data->lineNumber = m_lineEditLineNumber->text().toInt();
        data->pathUsage = PathUsage(m_comboBoxPathUsage->currentIndex());
        data->fileName = m_pathChooserFileName->fileName().toString();
    }
    if (mask & FunctionPart)
        data->functionName = m_lineEditFunction->text();
    if (mask & AddressPart)
        data->address = addressFromText(m_lineEditAddress->text());
    if (mask & ExpressionPart)
        data->expression = m_lineEditExpression->text();
    if (mask & ConditionPart)
        data->condition = m_lineEditCondition->text().toUtf8();
    if (mask & IgnoreCountPart) {
        // The box shows the count in the user's locale; a cleared box reads as 0.
        data->ignoreCount = m_spinBoxIgnoreCount->cleanText().isEmpty()
                ? 0 : m_spinBoxIgnoreCount->value();
    }
    if (mask & ThreadSpecPart)
        data->threadSpec = threadSpecFromText(m_lineEditThreadSpec->text());
    if (mask & ModulePart)
        data->module = m_lineEditModule->text();
    if (mask & OneShotPart)
        data->oneShot = m_checkBoxOneShot->isChecked();
    if (mask & CommandPart)
        data->command = m_textEditCommands->toPlainText().trimmed();
    // The message is read with the tracepoint box because both belong to one part. enableParts
    // hides them, yet they still carry the values that showParts put into them.
    if (mask & TracePointPart) {
        data->tracepoint = m_checkBoxTracepoint->isChecked();
        data->message = m_lineEditMessage->text();
    }
}

// Switches fields and their labels together and leaves the contents alone. A part is usable only
// if both the type's mask and m_enabledPartsMask have it, so a type cannot bring back what the
// engine does not support.
void BreakpointDialog::enableParts(unsigned mask)
{
    const unsigned effective = mask & m_enabledPartsMask & 0xffff;

    const bool fileAndLine = effective & FileAndLinePart;
    m_labelFileName->setEnabled(fileAndLine);
    m_pathChooserFileName->setEnabled(fileAndLine);
    m_labelLineNumber->setEnabled(fileAndLine);
    m_lineEditLineNumber->setEnabled(fileAndLine);
    m_labelUseFullPath->setEnabled(fileAndLine);
    m_comboBoxPathUsage->setEnabled(fileAndLine);

    const auto enable = [effective](unsigned part, QWidget *label, QWidget *widget) {
        label->setEnabled(effective & part);
        widget->setEnabled(effective & part);
    };
    enable(FunctionPart, m_labelFunction, m_lineEditFunction);
    enable(OneShotPart, m_labelOneShot, m_checkBoxOneShot);
    enable(AddressPart, m_labelAddress, m_lineEditAddress);
    enable(ExpressionPart, m_labelExpression, m_lineEditExpression);
    enable(ConditionPart, m_labelCondition, m_lineEditCondition);
    enable(IgnoreCountPart, m_labelIgnoreCount, m_spinBoxIgnoreCount);
    enable(ThreadSpecPart, m_labelThreadSpec, m_lineEditThreadSpec);
    enable(ModulePart, m_labelModule, m_lineEditModule);
    enable(CommandPart, m_labelCommands, m_textEditCommands);
    enable(TracePointPart, m_labelTracepoint, m_checkBoxTracepoint);
    enable(TracePointPart, m_labelMessage, m_lineEditMessage);

    // Tracepoints are set from the editor's margin menu, not here.
    m_labelTracepoint->hide();
    m_checkBoxTracepoint->hide();
    m_labelMessage->hide();
    m_lineEditMessage->hide();
}

// Resets the fields outside the mask to what reads back as the defaults of BreakpointParameters.
// This matters because currentParameters reads all parts whatever the type: an address left over
// from an earlier type would get into a function breakpoint. The enabled box belongs to no part
// and stays.
void BreakpointDialog::clearPartsExcept(unsigned mask)
{
    if (!(mask & FileAndLinePart)) {
        m_pathChooserFileName->setPath(QString());
        m_lineEditLineNumber->clear();
        m_comboBoxPathUsage->setCurrentIndex(0);
    }
    if (!(mask & FunctionPart))
        m_lineEditFunction->clear();
    if (!(mask & AddressPart))
        m_lineEditAddress->clear();
    if (!(mask & ExpressionPart))
        m_lineEditExpression->clear();
    if (!(mask & ConditionPart))
        m_lineEditCondition->clear();
    // clear empties only the text, while value() would still give the old number. readParts tests
    // for the empty text and takes 0.
    if (!(mask & IgnoreCountPart))
        m_spinBoxIgnoreCount->clear();
    // An empty text reads back as -1, so the breakpoint applies to all threads.
    if (!(mask & ThreadSpecPart))
        m_lineEditThreadSpec->clear();
    if (!(mask & ModulePart))
        m_lineEditModule->clear();
    if (!(mask & OneShotPart))
        m_checkBoxOneShot->setChecked(false);
    if (!(mask & TracePointPart)) {
        m_checkBoxTracepoint->setChecked(false);
        m_lineEditMessage->clear();
    }
    if (!(mask & CommandPart))
        m_textEditCommands->clear();
}

// The argument is ignored; the type comes from the combo box, which already shows the new entry
// when this runs. The old type therefore has to be remembered in m_previousType, or its fields
// could not be stored.
void BreakpointDialog::typeChanged(int)
{
    const int previousType = m_previousType;
    const int newType = m_comboBoxType->currentIndex() + 1;
    m_previousType = newType;

    // Keep what was typed for the old type for when the user comes back.
    if (const unsigned kept = partsOfType(previousType))
        readParts(kept, &m_savedParameters);

    switch (newType) {
    case BreakpointByFileAndLine:
    case BreakpointByFunction:
    case BreakpointByAddress:
    case WatchpointAtAddress:
    case WatchpointAtExpression:
    case BreakpointOnQmlSignalEmit: {
        // Clearing has to come after showParts, which sets the path choice for any mask. With a
        // saved path usage of 2, a change to a function breakpoint first sets the box to 2, then
        // clearPartsExcept puts it back to 0; the saved 2 waits for a return to file and line.
        const unsigned parts = partsOfType(newType);
        showParts(parts, m_savedParameters);
        enableParts(parts);
        clearPartsExcept(parts);
        break;
    }
    // showParts is not called for these types, so the common fields keep what they showed for the
    // previous type, while file, function, address and expression are emptied.
    case BreakpointAtThrow:
    case BreakpointAtCatch:
    case BreakpointAtFork:
    case BreakpointAtExec:
    case BreakpointAtSyscall:
        // The module keeps its value but cannot be edited.
        clearPartsExcept(ModulePart | CommonParts);
        enableParts(CommonParts);
        break;
    case BreakpointAtMain:
        clearPartsExcept(NoParts);
        // Set after clearing, which would empty it again. This type has no stored parts, so "main"
        // does not replace the name saved for a function breakpoint.
        m_lineEditFunction->setText(QLatin1String("main"));
        enableParts(NoParts);
        break;
    // With AllParts as the exception nothing is cleared: the fields keep their contents but are
    // disabled.
    case BreakpointAtJavaScriptThrow:
        clearPartsExcept(AllParts);
        enableParts(NoParts);
        break;
    default:
        break;
    }
}

void BreakpointDialog::selectType(int type)
{
    // The filled combo box starts at entry 0, which is type 1. Without m_firstTypeChange, a file
    // and line breakpoint would match at once and return before its fields were set up. Type 0
    // gives index -1, no selection, and typeChanged then leaves the fields alone.
    if (type == m_comboBoxType->currentIndex() + 1 && !m_firstTypeChange)
        return;
    m_comboBoxType->setCurrentIndex(type - 1);
    typeChanged(type - 1);
    m_firstTypeChange = false;
}

BreakpointParameters BreakpointDialog::currentParameters() const
{
    BreakpointParameters data(BreakpointType(m_comboBoxType->currentIndex() + 1));
    readParts(AllParts, &data);
    return data;
}

// Returns true only if the dialog was accepted and something differs. Otherwise data and parts are
// not written, so the caller must not rely on parts then. Both pointers must be valid.
bool BreakpointDialog::runDialog(BreakpointParameters *data, BreakpointChangeMask *parts)
{
    m_savedParameters = *data;
    selectType(data->type);
    // typeChanged has cleared what does not belong to the type. Showing all parts puts those
    // values back, so a function name kept in a file and line breakpoint does not turn up as a
    // change.
    showParts(AllParts, *data);

    if (exec() != QDialog::Accepted)
        return false;

    const BreakpointParameters newParameters = currentParameters();
    // Compared before data is overwritten; a line changed from 10 to 12 gives LocationChanged
    // alone. Different blanks in the condition do not count.
    const BreakpointChangeMask changed = data->changedParts(newParameters);
    if (!changed)
        return false;
    *data = newParameters;
    *parts = changed;
    return true;
}

} // namespace Debugger::Internal
