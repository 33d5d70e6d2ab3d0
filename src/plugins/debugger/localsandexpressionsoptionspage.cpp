/*
 * Builds the settings page and ties its widgets to the debugger's saved actions through m_group.
 * widget() creates the page on first request, apply() passes the group's values to the settings,
 * and finish() unbinds and deletes the page. After finish(), the next widget() call builds
 * everything anew.
 */
#include "localsandexpressionsoptionspage.h"

#include "debuggeractions.h"

#include <core/icore.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

namespace Debugger::Internal {

// A missing item has been reported by the lookup; the widget stays unbound.
static void bindItem(Utils::SavedActionSet &group, int code, QWidget *widget)
{
    // Skipping a null item keeps the rest of the page usable when one action is missing.
    if (Utils::SavedAction *item = settingAction(code))
        group.insert(item, widget);
}

LocalsAndExpressionsOptionsPage::LocalsAndExpressionsOptionsPage()
{
    setId("Z.Debugger.LocalsAndExpressions");
    // The doubled ampersand is Qt's way to show a single one; one alone would mark a shortcut key.
    setDisplayName(QCoreApplication::translate("Debugger", "Locals && Expressions"));
    setCategory("O.Debugger");
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    setCategoryIcon(QLatin1String(":/debugger/images/category_debug.png"));
}

QWidget *LocalsAndExpressionsOptionsPage::widget()
{
    // The QPointer turns null when the widget is deleted elsewhere, so a dead page is rebuilt
    // rather than returned.
    if (!m_widget.isNull())
        return m_widget;

    m_widget = new QWidget;

    auto debuggingHelperGroupBox = new QGroupBox(m_widget);
    debuggingHelperGroupBox->setTitle(tr("Use Debugging Helper"));
    // The group's own check box stands for UseDebuggingHelper; unchecking it also disables the
    // controls inside.
    debuggingHelperGroupBox->setCheckable(true);

    auto label = new QLabel(debuggingHelperGroupBox);
    label->setTextFormat(Qt::AutoText);
    label->setWordWrap(true);
    label->setText(QLatin1String("<html><head/><body>\n<p>")
                   + tr("The debugging helpers are used to produce a nice "
                        "display of objects of certain types like QString or "
                        "std::map in the &quot;Locals and Expressions&quot; view. ")
                   + QLatin1String("</p></body></html>"));

    auto checkBoxUseCodeModel = new QCheckBox(debuggingHelperGroupBox);
    auto checkBoxShowThreadNames = new QCheckBox(debuggingHelperGroupBox);
    // These two belong to the page, not to the group box, so they stay enabled when the helpers
    // are switched off.
    auto checkBoxShowStdNamespace = new QCheckBox(m_widget);
    auto checkBoxShowQtNamespace = new QCheckBox(m_widget);

    auto spinBoxMaximalStringLength = new QSpinBox(m_widget);
    // The special text replaces the minimum value, which is 0 by default, so 0 reads as unlimited.
    spinBoxMaximalStringLength->setSpecialValueText(tr("<unlimited>"));
    // Must precede setValue(): a spin box stops at 99 by default and would cut 10000 down to 99.
    spinBoxMaximalStringLength->setMaximum(10000000);
    spinBoxMaximalStringLength->setSingleStep(1000);
    spinBoxMaximalStringLength->setValue(10000);

    auto spinBoxDisplayStringLimit = new QSpinBox(m_widget);
    spinBoxDisplayStringLimit->setSpecialValueText(tr("<unlimited>"));
    // Needed before setValue() here too, since even 100 exceeds the default maximum of 99.
    spinBoxDisplayStringLimit->setMaximum(10000);
    spinBoxDisplayStringLimit->setSingleStep(10);
    spinBoxDisplayStringLimit->setValue(100);

    auto verticalLayout = new QVBoxLayout(debuggingHelperGroupBox);
    verticalLayout->addWidget(label);
    verticalLayout->addWidget(checkBoxUseCodeModel);
    verticalLayout->addWidget(checkBoxShowThreadNames);

    auto formLayout = new QFormLayout;
    formLayout->addItem(new QSpacerItem(10, 10));
    formLayout->addRow(checkBoxShowStdNamespace);
    formLayout->addRow(checkBoxShowQtNamespace);
    formLayout->addItem(new QSpacerItem(10, 10));
    formLayout->addRow(tr("Maximum string length:"), spinBoxMaximalStringLength);
    formLayout->addRow(tr("Display string length:"), spinBoxDisplayStringLimit);

    auto lowerLayout = new QHBoxLayout;
    lowerLayout->addLayout(formLayout);
    // Takes up the spare width, so the form stays at the left.
    lowerLayout->addStretch();

    auto layout = new QVBoxLayout(m_widget);
    layout->addWidget(debuggingHelperGroupBox);
    layout->addLayout(lowerLayout);
    layout->addStretch();

    // The items may still be bound to a widget that went away without finish().
    m_group.finish();
    // A new set starts without the earlier bindings, so the group refers only to the widgets just
    // built.
    m_group = Utils::SavedActionSet();
    bindItem(m_group, UseDebuggingHelper, debuggingHelperGroupBox);
    bindItem(m_group, UseCodeModel, checkBoxUseCodeModel);
    bindItem(m_group, ShowThreadNames, checkBoxShowThreadNames);
    bindItem(m_group, ShowStandardNamespace, checkBoxShowStdNamespace);
    bindItem(m_group, ShowQtNamespace, checkBoxShowQtNamespace);
    bindItem(m_group, DisplayStringLimit, spinBoxDisplayStringLimit);
    bindItem(m_group, MaximalStringLength, spinBoxMaximalStringLength);

    return m_widget;
}

void LocalsAndExpressionsOptionsPage::apply()
{
    // A widget deleted behind the page's back must not be read.
    if (m_widget.isNull())
        m_group.finish();
    m_group.apply(Core::ICore::settings());
}

void LocalsAndExpressionsOptionsPage::finish()
{
    // Unbinding comes first, while the widgets still exist. Deleting then clears the QPointer, and
    // a page that was never built is a harmless null delete.
    m_group.finish();
    delete m_widget;
}

} // namespace Debugger::Internal
