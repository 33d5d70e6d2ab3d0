#include "cdboptionspagewidget.h"

#include "cdbbreakeventwidget.h"

#include "../commonoptionspage.h"
#include "../debuggeractions.h"
#include "../debuggerservices.h"
#include "../gdb/gdboptionsfields.h"

#include <utils/savedaction.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Debugger::Internal {

namespace {

// The margin of a layout whose four margins are equal, else -1.
int uniformMargin(const QLayout *layout)
{
    const QMargins margins = layout->contentsMargins();
    if (margins.left() == margins.top() && margins.top() == margins.right()
            && margins.right() == margins.bottom())
        return margins.left();
    return -1;
}

} // namespace

CdbOptionsPageWidget::CdbOptionsPageWidget(QWidget *parent)
    : QWidget(parent)
    , m_breakEventWidget(new CdbBreakEventWidget)
{
    setObjectName(QLatin1String("Debugger__Internal__CdbOptionsPageWidget"));
    resize(629, 807);

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    auto gridLayout = new QGridLayout;
    gridLayout->setObjectName(QLatin1String("gridLayout_2"));
    verticalLayout->addLayout(gridLayout);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));

    auto startupGroup = new QGroupBox(tr("Startup"), this);
    startupGroup->setObjectName(QLatin1String("cdbPathGroupBox"));
    auto startupLayout = new QFormLayout(startupGroup);
    startupLayout->setObjectName(QLatin1String("startupFormLayout"));
    startupLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto argumentsLabel = new QLabel(tr("Additional &arguments:"), startupGroup);
    argumentsLabel->setObjectName(QLatin1String("additionalArgumentsLabel"));
    auto argumentsEdit = new QLineEdit(startupGroup);
    argumentsEdit->setObjectName(QLatin1String("additionalArgumentsLineEdit"));
    argumentsLabel->setBuddy(argumentsEdit);
    startupLayout->addRow(argumentsLabel, argumentsEdit);
    auto consoleBox = checkBox(startupGroup, tr("Use CDB &console"),
        tr("<html><head/><body><p>Uses CDB's native console instead of Vortane's console "
           "for console applications. The native console does not prompt on application "
           "exit. It is suitable for diagnosing cases in which the application does not "
           "start up properly in Vortane's console and the subsequent attach fails."
           "</p></body></html>"));
    consoleBox->setObjectName(QLatin1String("consoleCheckBox"));
    startupLayout->addRow(consoleBox);
    gridLayout->addWidget(startupGroup, 0, 0);

    auto variousColumn = new QVBoxLayout;
    variousColumn->setObjectName(QLatin1String("verticalLayout_4"));
    auto variousGroup = new QGroupBox(tr("Various"), this);
    variousGroup->setObjectName(QLatin1String("variousGroupBox"));
    auto variousLayout = new QVBoxLayout(variousGroup);
    variousLayout->setObjectName(QLatin1String("verticalLayout_3"));
    auto accessViolationBox = checkBox(variousGroup,
        tr("Ignore first chance access violations"), QString());
    accessViolationBox->setObjectName(QLatin1String("ignoreFirstChanceAccessViolationCheckBox"));
    const char crtDbgReport[] = "CrtDbgReport";
    auto crtDbgReportBox = checkBox(variousGroup,
        CommonOptionsPage::msgBreakAtFunction(crtDbgReport),
        CommonOptionsPage::msgBreakAtFunctionToolTip(crtDbgReport,
            tr("This is useful to catch runtime error messages, for example caused by "
               "assert().")));
    crtDbgReportBox->setObjectName(QLatin1String("breakCrtDbgReportCheckBox"));
    auto correctionBox = checkBox(variousGroup, tr("Correct breakpoint location"),
        tr("<html><head/><body><p>Attempts to correct the location of a breakpoint based "
           "on file and line number should it be in a comment or in a line for which no "
           "code is generated. The correction is based on the code model.</p></body></html>"));
    correctionBox->setObjectName(QLatin1String("breakpointCorrectionCheckBox"));
    variousLayout->addWidget(accessViolationBox);
    variousLayout->addWidget(crtDbgReportBox);
    variousLayout->addWidget(correctionBox);
    variousColumn->addWidget(variousGroup);
    gridLayout->addLayout(variousColumn, 0, 1);

    auto eventGroup = new QGroupBox(tr("Break on:"), this);
    eventGroup->setObjectName(QLatin1String("eventGroupBox"));
    auto eventLayout = new QVBoxLayout(eventGroup);
    eventLayout->addWidget(m_breakEventWidget);
    gridLayout->addWidget(eventGroup, 2, 0, 1, 2);

    const int margin = uniformMargin(verticalLayout);
    startupLayout->setContentsMargins(margin, margin / 3, margin, margin / 3);
    eventLayout->setContentsMargins(margin, margin / 3, margin, margin / 3);

    bindItem(m_group, CdbAdditionalArguments, argumentsEdit);
    bindItem(m_group, CdbConsole, consoleBox);
    bindItem(m_group, CdbBreakOnCrtDbgReport, crtDbgReportBox);
    bindItem(m_group, CdbBreakpointCorrection, correctionBox);
    bindItem(m_group, CdbIgnoreFirstChanceAccessViolation, accessViolationBox);
    m_breakEventWidget->setEventList(stringListSetting(CdbBreakEvent));
}

// A widget deleted without finish() must not stay bound: the settings would
// read its controls on the next apply.
CdbOptionsPageWidget::~CdbOptionsPageWidget()
{
    m_group.finish();
}

void CdbOptionsPageWidget::apply(QSettings *settings)
{
    m_group.apply(settings);
    if (Utils::SavedAction *events = settingAction(CdbBreakEvent))
        events->setValue(m_breakEventWidget->eventList());
}

void CdbOptionsPageWidget::finish()
{
    m_group.finish();
}

} // namespace Debugger::Internal
