/*
 * Builds the controls of the first GDB settings page and ties them to the debugger settings. The
 * constructor makes the controls, lays them out in two columns, and at the end binds them through
 * m_group. After that, apply() and finish() merely pass the call to that group, which holds the
 * whole link between controls and settings. The destructor ends the binding as well, so the link
 * cannot outlive the controls.
 */
#include "gdboptionspagewidget.h"

#include "gdboptionsfields.h"

#include "gdboptionspage.h"

#include "../commonoptionspage.h"
#include "../debuggeractions.h"
#include "../debuggerservices.h"

#include <core/variablechooser.h>
#include <utils/fancylineedit.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTextEdit>

namespace Debugger::Internal {

// The texts of both widgets are translated in the context of the first page.

namespace {

// Makes an editor for gdb commands. Formatting in pasted text is dropped, so what the user sees is
// the bare text that is meant for gdb.
QTextEdit *plainTextEdit(QWidget *parent)
{
    auto edit = new QTextEdit(parent);
    edit->setAcceptRichText(false);
    return edit;
}

// One control alone in its group's own grid.
QGroupBox *groupWith(QWidget *parent, const QString &title, const QString &toolTip,
                     QWidget *control)
{
    // The title and tooltip belong to the frame, so the help also appears when the mouse rests on
    // the frame or its title and not on the control itself.
    auto group = new QGroupBox(title, parent);
    group->setToolTip(toolTip);
    // Callers create the control as a child of the page. From here on the group owns it, shows it
    // inside its frame and deletes it with itself.
    control->setParent(group);
    // Passing the group to the constructor installs the layout on it; no separate setLayout() call
    // is needed.
    auto layout = new QGridLayout(group);
    layout->addWidget(control, 0, 0, 1, 1);
    return group;
}

// Help text shared by the startup and the customization tooltips. It is translated on its own and
// then inserted at their %1, so a change here shows in both places.
QString pythonHelp()
{
    return GdbOptionsPage::tr("<p>To execute simple Python commands, prefix them with \"python\".</p>"
              "<p>To execute sequences of Python commands spanning multiple lines "
              "prepend the block with \"python\" on a separate line, and append "
              "\"end\" on a separate line.</p>"
              "<p>To execute arbitrary Python scripts, "
              "use <i>python execfile('/path/to/script.py')</i>.</p>");
}

} // namespace

// Everything created here hangs below this widget in Qt's parent tree, so deleting the page widget
// frees the controls and layouts without a list of them. Local pointers are enough for that
// reason: after construction the controls are reached through m_group alone.
GdbOptionsPageWidget::GdbOptionsPageWidget(QWidget *parent)
    : QWidget(parent)
{
    // Parent of the timeout row and the check boxes. Its form layout is added further down, once
    // these controls exist.
    auto groupBoxGeneral = new QGroupBox(this);
    groupBoxGeneral->setTitle(GdbOptionsPage::tr("General"));

    auto labelGdbWatchdogTimeout = new QLabel(groupBoxGeneral);
    labelGdbWatchdogTimeout->setText(GdbOptionsPage::tr("GDB timeout:"));
    labelGdbWatchdogTimeout->setToolTip(GdbOptionsPage::tr(
        "The number of seconds Vortane will wait before it terminates\n"
        "a non-responsive GDB process. The default value of 20 seconds should\n"
        "be sufficient for most applications, but there are situations when\n"
        "loading big libraries or listing source files takes much longer than\n"
        "that on slow machines. In this case, the value should be increased."));

    auto spinBoxGdbWatchdogTimeout = new QSpinBox(groupBoxGeneral);
    // Taken from the label so that both halves of the row show the same help; the label's tooltip
    // must therefore be set first.
    spinBoxGdbWatchdogTimeout->setToolTip(labelGdbWatchdogTimeout->toolTip());
    spinBoxGdbWatchdogTimeout->setSuffix(GdbOptionsPage::tr("sec"));
    spinBoxGdbWatchdogTimeout->setLayoutDirection(Qt::LeftToRight);
    // The range has to be widened before larger values can be held: a QSpinBox starts with 0 to 99
    // and clamps what it is given, so 300 would become 99. With these limits 300 stays 300, while
    // 5 is raised to 20.
    spinBoxGdbWatchdogTimeout->setMinimum(20);
    spinBoxGdbWatchdogTimeout->setMaximum(1000000);
    // The arrows move from 20 to 40 to 60, but a value between the steps, such as 25, can still be
    // typed.
    spinBoxGdbWatchdogTimeout->setSingleStep(20);
    // Matches the default named in the tooltip. It also remains visible if the timeout setting is
    // not found, since bindItem() then leaves the box unbound.
    spinBoxGdbWatchdogTimeout->setValue(20);

    auto checkBoxSkipKnownFrames = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Skip known frames when stepping"),
        GdbOptionsPage::tr("<html><head/><body><p>"
           "Allows <i>Step Into</i> to compress several steps into one step\n"
           "for less noisy debugging. For example, the atomic reference\n"
           "counting code is skipped, and a single <i>Step Into</i> for a signal\n"
           "emission ends up directly in the slot connected to it."));

    auto checkBoxUseMessageBoxForSignals = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Show a message box when receiving a signal"),
        GdbOptionsPage::tr("Displays a message box as soon as your application\n"
           "receives a signal like SIGSEGV during debugging."));

    auto checkBoxAdjustBreakpointLocations = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Adjust breakpoint locations"),
        GdbOptionsPage::tr("GDB allows setting breakpoints on source lines for which no code \n"
           "was generated. In such situations the breakpoint is shifted to the\n"
           "next source code line for which code was actually generated.\n"
           "This option reflects such temporary change by moving the breakpoint\n"
           "markers in the source code editor."));

    auto checkBoxUseDynamicType = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Use dynamic object type for display"),
        GdbOptionsPage::tr("Specifies whether the dynamic or the static type of objects will be "
           "displayed. Choosing the dynamic type might be slower."));

    auto checkBoxLoadGdbInit = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Load .gdbinit file on startup"),
        GdbOptionsPage::tr("Allows or inhibits reading the user's default\n"
           ".gdbinit file on debugger startup."));

    auto checkBoxLoadGdbDumpers = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Load system GDB pretty printers"),
        GdbOptionsPage::tr("Uses the default GDB pretty printers installed in your "
           "system or linked to the libraries your application uses."));

    auto checkBoxIntelFlavor = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Use Intel style disassembly"),
        GdbOptionsPage::tr("<html><head/><body>GDB shows by default AT&&T style disassembly."
           "</body></html>"));

    auto checkBoxIdentifyDebugInfoPackages = checkBox(groupBoxGeneral,
        GdbOptionsPage::tr("Create tasks from missing packages"),
        GdbOptionsPage::tr("<html><head/><body><p>Attempts to identify missing debug info packages "
           "and lists them in the Issues output pane.</p><p>"
           "<b>Note:</b> This feature needs special support from the Linux "
           "distribution and GDB build and is not available everywhere.</p></body></html>"));

    // tr() looks up the text with %1 still in it, and arg() fills in the Python help afterwards.
    // Calling arg() before the lookup would search for a text that no translation contains.
    const QString startupHelp = GdbOptionsPage::tr(
        "<html><head/><body><p>GDB commands entered here will be executed after "
        "GDB has been started, but before the debugged program is started or "
        "attached, and before the debugging helpers are initialized.</p>%1"
        "</body></html>").arg(pythonHelp());
    // The page is the parent for a moment only; groupWith() below moves the editor into its group.
    // The same holds for the other two editors and the path chooser.
    auto textEditStartupCommands = plainTextEdit(this);
    // Editor and frame get the same string, so the help does not depend on which of them the mouse
    // is over.
    textEditStartupCommands->setToolTip(startupHelp);
    auto groupBoxStartupCommands = groupWith(this, GdbOptionsPage::tr("Additional Startup Commands"),
                                             startupHelp, textEditStartupCommands);

    // Has no %1, unlike the other two command texts, so the Python help is not part of this
    // tooltip.
    const QString attachHelp = GdbOptionsPage::tr(
        "<html><head/><body><p>GDB commands entered here will be executed after "
        "GDB has successfully attached to remote targets.</p>"
        "<p>You can add commands to further set up the target here, "
        "such as \"monitor reset\" or \"load\".</body></html>");
    auto textEditPostAttachCommands = plainTextEdit(this);
    textEditPostAttachCommands->setToolTip(attachHelp);
    auto groupBoxPostAttachCommands = groupWith(this, GdbOptionsPage::tr("Additional Attach Commands"),
                                                attachHelp, textEditPostAttachCommands);

    const QString customizationHelp = GdbOptionsPage::tr(
        "<html><head/><body><p>GDB commands entered here will be executed after "
        "Vortane's debugging helpers have been loaded and fully initialized. "
        "You can load additional debugging helpers or modify existing ones here.</p>"
        "%1</body></html>").arg(pythonHelp());
    auto textEditCustomDumperCommands = plainTextEdit(this);
    textEditCustomDumperCommands->setToolTip(customizationHelp);
    auto groupBoxCustomDumperCommands = groupWith(this, GdbOptionsPage::tr("Debugging Helper Customization"),
                                                  customizationHelp,
                                                  textEditCustomDumperCommands);

    auto pathChooserExtraDumperFile = new Utils::PathChooser(this);
    // The setting names a single Python file, so the chooser is told to expect a file and not a
    // directory.
    pathChooserExtraDumperFile->setExpectedKind(Utils::PathChooser::File);
    auto groupBoxExtraDumperFile = groupWith(
        this, GdbOptionsPage::tr("Extra Debugging Helpers"),
        GdbOptionsPage::tr("Path to a Python file containing additional data dumpers."),
        pathChooserExtraDumperFile);

    // The timeout takes a label and a field column. The check boxes carry their own text, so each
    // is added as a single widget that spans both columns.
    auto formLayout = new QFormLayout(groupBoxGeneral);
    formLayout->addRow(labelGdbWatchdogTimeout, spinBoxGdbWatchdogTimeout);
    formLayout->addRow(checkBoxSkipKnownFrames);
    formLayout->addRow(checkBoxUseMessageBoxForSignals);
    formLayout->addRow(checkBoxAdjustBreakpointLocations);
    formLayout->addRow(checkBoxUseDynamicType);
    formLayout->addRow(checkBoxLoadGdbInit);
    formLayout->addRow(checkBoxLoadGdbDumpers);
    formLayout->addRow(checkBoxIntelFlavor);
    formLayout->addRow(checkBoxIdentifyDebugInfoPackages);

    auto gridLayout = new QGridLayout(this);
    // Both columns cover rows 0 to 5. On the left the general group takes rows 0 to 4 and the
    // extra helper file row 5; on the right the three command groups take two rows each, 0-1, 2-3
    // and 4-5. A further group needs new spans in both columns to keep the lower edges level.
    gridLayout->addWidget(groupBoxGeneral, 0, 0, 5, 1);
    gridLayout->addWidget(groupBoxExtraDumperFile, 5, 0, 1, 1);
    gridLayout->addWidget(groupBoxStartupCommands, 0, 1, 2, 1);
    gridLayout->addWidget(groupBoxPostAttachCommands, 2, 1, 2, 1);
    gridLayout->addWidget(groupBoxCustomDumperCommands, 4, 1, 2, 1);

    // Offers variables for the four controls that take free text. The path chooser is a compound
    // widget, so its inner line edit is registered in its place.
    auto chooser = new Core::VariableChooser(this);
    chooser->addSupportedWidget(textEditCustomDumperCommands);
    chooser->addSupportedWidget(textEditPostAttachCommands);
    chooser->addSupportedWidget(textEditStartupCommands);
    chooser->addSupportedWidget(pathChooserExtraDumperFile->lineEdit());

    // Binding comes last, when the controls have their ranges and texts. Each line pairs one
    // setting code with one control, and a control without such a line is shown but never stored.
    // A code without a setting is skipped by bindItem(), so the other twelve pairs still work.
    bindItem(m_group, WatchdogTimeout, spinBoxGdbWatchdogTimeout);
    bindItem(m_group, SkipKnownFrames, checkBoxSkipKnownFrames);
    bindItem(m_group, UseMessageBoxForSignals, checkBoxUseMessageBoxForSignals);
    bindItem(m_group, AdjustBreakpointLocations, checkBoxAdjustBreakpointLocations);
    bindItem(m_group, UseDynamicType, checkBoxUseDynamicType);
    bindItem(m_group, LoadGdbInit, checkBoxLoadGdbInit);
    bindItem(m_group, LoadGdbDumpers, checkBoxLoadGdbDumpers);
    bindItem(m_group, IntelFlavor, checkBoxIntelFlavor);
    bindItem(m_group, IdentifyDebugInfoPackages, checkBoxIdentifyDebugInfoPackages);
    bindItem(m_group, GdbStartupCommands, textEditStartupCommands);
    bindItem(m_group, GdbPostAttachCommands, textEditPostAttachCommands);
    bindItem(m_group, GdbCustomDumperCommands, textEditCustomDumperCommands);
    bindItem(m_group, ExtraDumperFile, pathChooserExtraDumperFile);
}

// A widget deleted without finish() must not stay bound: the settings would
// read its controls on the next apply.
GdbOptionsPageWidget::~GdbOptionsPageWidget()
{
    // When the page closes normally, finish() has already run just before the delete, and this is
    // the second call on the same group. The group's finish() therefore has to accept being called
    // twice.
    m_group.finish();
}

// The page calls this with the application's settings object. The binding stays in place, so it
// can run several times while the dialog is open.
void GdbOptionsPageWidget::apply(QSettings *settings)
{
    m_group.apply(settings);
}

// Called by the page right before it deletes the widget. After this the controls are no longer
// tied to the settings, so an apply() has to come earlier.
void GdbOptionsPageWidget::finish()
{
    m_group.finish();
}

} // namespace Debugger::Internal
