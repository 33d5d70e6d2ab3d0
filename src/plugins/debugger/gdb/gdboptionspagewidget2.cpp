/*
 * Builds the extended GDB settings page: one group of check boxes for advanced options, each bound
 * to a debugger setting through m_group. The constructor creates, lays out and binds the boxes in
 * that order, and apply() and finish() hand the work to the group. The reverse debugging box is
 * created only when the feature is available, so the layout and binding steps test for it again.
 */
#include "gdboptionspagewidget2.h"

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

// The texts are translated in the context of the first page.

GdbOptionsPageWidget2::GdbOptionsPageWidget2(QWidget *parent)
    : QWidget(parent)
{
    auto groupBoxDangerous = new QGroupBox(this);
    groupBoxDangerous->setTitle(GdbOptionsPage::tr("Extended"));

    // A notice above the options, not the label of a field; it is added to the form as a row of
    // its own.
    auto labelDangerous = new QLabel(groupBoxDangerous);
    labelDangerous->setText(GdbOptionsPage::tr("The options below should be used with care."));
    labelDangerous->setToolTip(GdbOptionsPage::tr(
        "<html><head/><body>The options below give access to advanced "
        "or experimental functions of GDB. Enabling them may negatively "
        "impact your debugging experience.</body></html>"));
    // font() returns a copy, so the changed font has to be set again to have an effect. Starting
    // from the label's own font keeps its family and size.
    QFont font = labelDangerous->font();
    font.setItalic(true);
    labelDangerous->setFont(font);

    // Has no tooltip, the one thing that checkBox() would add beyond these two lines.
    auto checkBoxTargetAsync = new QCheckBox(groupBoxDangerous);
    checkBoxTargetAsync->setText(GdbOptionsPage::tr("Use asynchronous mode to control the inferior"));

    auto checkBoxAutoEnrichParameters = checkBox(groupBoxDangerous,
        GdbOptionsPage::tr("Use common locations for debug information"),
        GdbOptionsPage::tr("<html><head/><body>Adds common paths to locations "
           "of debug information such as <i>/usr/src/debug</i> "
           "when starting GDB.</body></html>"));

    // The texts of the three break options come from the common options page, which builds them
    // from the function name. Just the name differs between them, and it has to be the same in
    // label and tooltip.
    auto checkBoxBreakOnWarning = checkBox(groupBoxDangerous,
        CommonOptionsPage::msgBreakAtFunction("qWarning"),
        CommonOptionsPage::msgBreakAtFunctionToolTip("qWarning"));
    auto checkBoxBreakOnFatal = checkBox(groupBoxDangerous,
        CommonOptionsPage::msgBreakAtFunction("qFatal"),
        CommonOptionsPage::msgBreakAtFunctionToolTip("qFatal"));
    auto checkBoxBreakOnAbort = checkBox(groupBoxDangerous,
        CommonOptionsPage::msgBreakAtFunction("abort"),
        CommonOptionsPage::msgBreakAtFunctionToolTip("abort"));

    // Stays null when reverse debugging is not available. Any later use of this pointer needs a
    // test, as in the two places below.
    QCheckBox *checkBoxEnableReverseDebugging = nullptr;
    if (reverseDebuggingAvailable()) {
        checkBoxEnableReverseDebugging = checkBox(groupBoxDangerous,
            GdbOptionsPage::tr("Enable reverse debugging"),
            GdbOptionsPage::tr("<html><head/><body><p>Enables stepping backwards.</p><p>"
               "<b>Note:</b> This feature is very slow and unstable on the GDB side. "
               "It exhibits unpredictable behavior when going backwards over system "
               "calls and is very likely to destroy your debugging session.</p></body></html>"));
    }

    auto checkBoxAttemptQuickStart = checkBox(groupBoxDangerous,
        GdbOptionsPage::tr("Attempt quick start"),
        GdbOptionsPage::tr("<html><head/><body>Postpones reading debug information as long as possible. "
           "This can result in faster startup times at the price of not being able to "
           "set breakpoints by file and number.</body></html>"));

    auto checkBoxMultiInferior = checkBox(groupBoxDangerous,
        GdbOptionsPage::tr("Debug all children"),
        GdbOptionsPage::tr("<html><head/><body>Keeps debugging all children after a fork.</body></html>"));

    auto formLayout = new QFormLayout(groupBoxDangerous);
    formLayout->addRow(labelDangerous);
    formLayout->addRow(checkBoxTargetAsync);
    formLayout->addRow(checkBoxAutoEnrichParameters);
    formLayout->addRow(checkBoxBreakOnWarning);
    formLayout->addRow(checkBoxBreakOnFatal);
    formLayout->addRow(checkBoxBreakOnAbort);
    // addRow() needs a real widget, so the row is left out and the next option moves up.
    if (checkBoxEnableReverseDebugging)
        formLayout->addRow(checkBoxEnableReverseDebugging);
    formLayout->addRow(checkBoxAttemptQuickStart);
    formLayout->addRow(checkBoxMultiInferior);

    auto gridLayout = new QGridLayout(this);
    // The group is the sole item of the page's grid.
    gridLayout->addWidget(groupBoxDangerous, 0, 0, 2, 1);

    bindItem(m_group, TargetAsync, checkBoxTargetAsync);
    bindItem(m_group, AutoEnrichParameters, checkBoxAutoEnrichParameters);
    bindItem(m_group, BreakOnWarning, checkBoxBreakOnWarning);
    bindItem(m_group, BreakOnFatal, checkBoxBreakOnFatal);
    bindItem(m_group, BreakOnAbort, checkBoxBreakOnAbort);
    // Without the box the setting is not part of m_group, so applying this page leaves its stored
    // value alone.
    if (checkBoxEnableReverseDebugging)
        bindItem(m_group, EnableReverseDebugging, checkBoxEnableReverseDebugging);
    bindItem(m_group, AttemptQuickStart, checkBoxAttemptQuickStart);
    bindItem(m_group, MultiInferior, checkBoxMultiInferior);
}

// Ends the binding for a widget that is deleted without finish(). After a normal close this is the
// second finish() on the group, which must tolerate that.
GdbOptionsPageWidget2::~GdbOptionsPageWidget2()
{
    m_group.finish();
}

// Writes through the bindings made in the constructor and leaves them in place, so it may be
// called repeatedly.
void GdbOptionsPageWidget2::apply(QSettings *settings)
{
    m_group.apply(settings);
}

// The page calls this directly before deleting the widget; the controls are unbound from then on.
void GdbOptionsPageWidget2::finish()
{
    m_group.finish();
}

} // namespace Debugger::Internal
