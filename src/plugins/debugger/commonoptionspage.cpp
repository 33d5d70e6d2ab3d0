#include "commonoptionspage.h"

#include "debuggeractions.h"
#include "debuggersourcepathmappingwidget.h"

#include <core/icore.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

namespace Debugger::Internal {

// A missing item has been reported by the lookup; the widget stays unbound.
static void bindItem(Utils::SavedActionSet &group, int code, QWidget *widget)
{
    if (Utils::SavedAction *item = settingAction(code))
        group.insert(item, widget);
}

// The General page's widget. Building it (re)fills the page's action set.
class CommonOptionsPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CommonOptionsPageWidget(const QSharedPointer<Utils::SavedActionSet> &group);

    SourcePathMappingOptions mappingOptions() const;
    void setMappingOptions(const SourcePathMappingOptions &options);

private:
    QSharedPointer<Utils::SavedActionSet> m_group;
    DebuggerSourcePathMappingWidget *m_sourceMappingWidget = nullptr;
};

CommonOptionsPageWidget::CommonOptionsPageWidget(
        const QSharedPointer<Utils::SavedActionSet> &group)
    : m_group(group)
{
    auto behaviorBox = new QGroupBox(this);
    behaviorBox->setTitle(tr("Behavior"));

    auto checkBoxUseAlternatingRowColors = new QCheckBox(behaviorBox);
    checkBoxUseAlternatingRowColors->setText(tr("Use alternating row colors in debug views"));

    auto checkBoxFontSizeFollowsEditor = new QCheckBox(behaviorBox);
    checkBoxFontSizeFollowsEditor->setToolTip(tr("Changes the font size in the debugger views "
                                                 "when the font size in the main editor changes."));
    checkBoxFontSizeFollowsEditor->setText(tr("Debugger font size follows main editor"));

    auto checkBoxUseToolTipsInMainEditor = new QCheckBox(behaviorBox);
    checkBoxUseToolTipsInMainEditor->setText(tr("Use tooltips in main editor while debugging"));

    const QString t = tr("Stopping and stepping in the debugger "
                         "will automatically open views associated with the current location.")
            + QLatin1Char('\n');

    auto checkBoxCloseSourceBuffersOnExit = new QCheckBox(behaviorBox);
    checkBoxCloseSourceBuffersOnExit->setText(tr("Close temporary source views on debugger exit"));
    checkBoxCloseSourceBuffersOnExit->setToolTip(
        t + tr("Select this option to close automatically opened source views when the "
               "debugger exits."));

    auto checkBoxCloseMemoryBuffersOnExit = new QCheckBox(behaviorBox);
    checkBoxCloseMemoryBuffersOnExit->setText(tr("Close temporary memory views on debugger exit"));
    checkBoxCloseMemoryBuffersOnExit->setToolTip(
        t + tr("Select this option to close automatically opened memory views when the "
               "debugger exits."));

    auto checkBoxSwitchModeOnExit = new QCheckBox(behaviorBox);
    checkBoxSwitchModeOnExit->setText(tr("Switch to previous mode on debugger exit"));

    auto checkBoxBringToForegroundOnInterrupt = new QCheckBox(behaviorBox);
    checkBoxBringToForegroundOnInterrupt->setText(
        tr("Bring Vortane to foreground when application interrupts"));

    auto checkBoxShowQmlObjectTree = new QCheckBox(behaviorBox);
    checkBoxShowQmlObjectTree->setToolTip(tr("Shows QML object tree in Locals and Expressions "
                                             "when connected and not stepping."));
    checkBoxShowQmlObjectTree->setText(tr("Show QML object tree"));

    auto checkBoxBreakpointsFullPath = new QCheckBox(behaviorBox);
    checkBoxBreakpointsFullPath->setToolTip(tr("Enables a full file path in breakpoints by "
                                               "default also for GDB."));
    checkBoxBreakpointsFullPath->setText(tr("Set breakpoints using a full absolute path"));

    auto checkBoxRegisterForPostMortem = new QCheckBox(behaviorBox);
    checkBoxRegisterForPostMortem->setToolTip(
        tr("Registers Vortane for debugging crashed applications."));
    checkBoxRegisterForPostMortem->setText(tr("Use Vortane for post-mortem debugging"));

    auto checkBoxWarnOnReleaseBuilds = new QCheckBox(behaviorBox);
    checkBoxWarnOnReleaseBuilds->setText(tr("Warn when debugging \"Release\" builds"));
    checkBoxWarnOnReleaseBuilds->setToolTip(tr("Shows a warning when starting the debugger "
                                               "on a binary with insufficient debug information."));

    auto checkBoxKeepEditorStationaryWhileStepping = new QCheckBox(behaviorBox);
    checkBoxKeepEditorStationaryWhileStepping->setText(
        tr("Keep editor stationary when stepping"));
    checkBoxKeepEditorStationaryWhileStepping->setToolTip(
        tr("Scrolls the editor only when it is necessary to keep the current line in view, "
           "instead of keeping the next statement centered at all times."));

    auto labelMaximalStackDepth = new QLabel(tr("Maximum stack depth:"), behaviorBox);

    auto spinBoxMaximalStackDepth = new QSpinBox(behaviorBox);
    spinBoxMaximalStackDepth->setSpecialValueText(tr("<unlimited>"));
    spinBoxMaximalStackDepth->setMaximum(999);
    spinBoxMaximalStackDepth->setSingleStep(5);
    spinBoxMaximalStackDepth->setValue(10);

    m_sourceMappingWidget = new DebuggerSourcePathMappingWidget(this);

    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->addWidget(labelMaximalStackDepth);
    horizontalLayout->addWidget(spinBoxMaximalStackDepth);
    horizontalLayout->addStretch();

    auto gridLayout = new QGridLayout(behaviorBox);
    gridLayout->addWidget(checkBoxUseAlternatingRowColors, 0, 0, 1, 1);
    gridLayout->addWidget(checkBoxUseToolTipsInMainEditor, 1, 0, 1, 1);
    gridLayout->addWidget(checkBoxCloseSourceBuffersOnExit, 2, 0, 1, 1);
    gridLayout->addWidget(checkBoxCloseMemoryBuffersOnExit, 3, 0, 1, 1);
    gridLayout->addWidget(checkBoxBringToForegroundOnInterrupt, 4, 0, 1, 1);
    gridLayout->addWidget(checkBoxBreakpointsFullPath, 5, 0, 1, 1);
    gridLayout->addWidget(checkBoxWarnOnReleaseBuilds, 6, 0, 1, 1);
    gridLayout->addLayout(horizontalLayout, 7, 0, 1, 2);

    gridLayout->addWidget(checkBoxFontSizeFollowsEditor, 0, 1, 1, 1);
    gridLayout->addWidget(checkBoxSwitchModeOnExit, 1, 1, 1, 1);
    gridLayout->addWidget(checkBoxShowQmlObjectTree, 2, 1, 1, 1);
    gridLayout->addWidget(checkBoxKeepEditorStationaryWhileStepping, 3, 1, 1, 1);
    gridLayout->addWidget(checkBoxRegisterForPostMortem, 4, 1, 1, 1);

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->addWidget(behaviorBox);
    verticalLayout->addWidget(m_sourceMappingWidget);
    verticalLayout->addStretch();

    // The items may still be bound to a widget that went away without finish().
    m_group->finish();
    *m_group = Utils::SavedActionSet();

    bindItem(*m_group, UseAlternatingRowColours, checkBoxUseAlternatingRowColors);
    bindItem(*m_group, UseToolTips, checkBoxUseToolTipsInMainEditor);
    bindItem(*m_group, CloseBuffersOnExit, checkBoxCloseSourceBuffersOnExit);
    bindItem(*m_group, CloseMemoryBuffersOnExit, checkBoxCloseMemoryBuffersOnExit);
    bindItem(*m_group, SwitchModeOnExit, checkBoxSwitchModeOnExit);
    bindItem(*m_group, BreakpointsFullPath, checkBoxBreakpointsFullPath);
    bindItem(*m_group, RaiseOnInterrupt, checkBoxBringToForegroundOnInterrupt);
    bindItem(*m_group, ShowQmlObjectTree, checkBoxShowQmlObjectTree);
    bindItem(*m_group, WarnOnReleaseBuilds, checkBoxWarnOnReleaseBuilds);
    bindItem(*m_group, StationaryEditorWhileStepping,
             checkBoxKeepEditorStationaryWhileStepping);
    bindItem(*m_group, FontSizeFollowsEditor, checkBoxFontSizeFollowsEditor);

    // Edited elsewhere, stored with this page.
    bindItem(*m_group, AutoDerefPointers, nullptr);
    bindItem(*m_group, UseToolTipsInLocalsView, nullptr);
    bindItem(*m_group, AlwaysAdjustColumnWidths, nullptr);
    bindItem(*m_group, UseToolTipsInBreakpointsView, nullptr);
    bindItem(*m_group, UseToolTipsInStackView, nullptr);
    bindItem(*m_group, UseAddressInBreakpointsView, nullptr);
    bindItem(*m_group, UseAddressInStackView, nullptr);

    bindItem(*m_group, MaximalStackDepth, spinBoxMaximalStackDepth);

    bindItem(*m_group, ShowStandardNamespace, nullptr);
    bindItem(*m_group, ShowQtNamespace, nullptr);
    bindItem(*m_group, SortStructMembers, nullptr);
    bindItem(*m_group, LogTimeStamps, nullptr);
    bindItem(*m_group, VerboseLog, nullptr);
    bindItem(*m_group, BreakOnThrow, nullptr);
    bindItem(*m_group, BreakOnCatch, nullptr);

    // There is no post-mortem item: the box stays unbound and changes nothing.
    if (Utils::SavedAction *registerAction = settingAction(PostMortemDebugging)) {
        m_group->insert(registerAction, checkBoxRegisterForPostMortem);
        connect(registerAction, &QAction::toggled,
                checkBoxRegisterForPostMortem, &QAbstractButton::setChecked);
    }
}

SourcePathMappingOptions CommonOptionsPageWidget::mappingOptions() const
{
    const QLatin1Char patternIndicator('(');
    SourcePathMappingOptions options;
    const DebuggerSourcePathMappingWidget::SourcePathMap map
            = m_sourceMappingWidget->sourcePathMap();
    for (auto it = map.cbegin(), end = map.cend(); it != end; ++it) {
        const QString &source = it.key();
        if (source.startsWith(patternIndicator)) {
            options.patternMappings.append(
                {QRegExp(source, Qt::CaseSensitive, QRegExp::RegExp), it.value()});
        } else {
            options.plainMappings.insert(source, it.value());
        }
    }
    return options;
}

void CommonOptionsPageWidget::setMappingOptions(const SourcePathMappingOptions &options)
{
    DebuggerSourcePathMappingWidget::SourcePathMap map = options.plainMappings;
    for (const auto &mapping : options.patternMappings)
        map.insert(mapping.first.pattern(), mapping.second);
    m_sourceMappingWidget->setSourcePathMap(map);
}

CommonOptionsPage::CommonOptionsPage(const QSharedPointer<SourcePathMappingOptions> &options)
    : m_mappingOptions(options)
{
    setId("A.Debugger.General");
    setDisplayName(QCoreApplication::translate("Debugger", "General"));
    setCategory("O.Debugger");
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    setCategoryIcon(QLatin1String(":/debugger/images/category_debug.png"));
}

CommonOptionsPage::~CommonOptionsPage() = default;

QWidget *CommonOptionsPage::widget()
{
    if (m_group.isNull())
        m_group.reset(new Utils::SavedActionSet);
    if (m_widget.isNull()) {
        m_widget = new CommonOptionsPageWidget(m_group);
        if (m_mappingOptions)
            m_widget->setMappingOptions(*m_mappingOptions);
    }
    return m_widget;
}

void CommonOptionsPage::apply()
{
    ORB_ASSERT(!m_widget.isNull() && !m_group.isNull(), return);

    QSettings *settings = Core::ICore::settings();
    m_group->apply(settings);

    const SourcePathMappingOptions newOptions = m_widget->mappingOptions();
    ORB_ASSERT(m_mappingOptions, return);
    if (*m_mappingOptions == newOptions)
        return;
    *m_mappingOptions = newOptions;
    m_mappingOptions->writeToSettings();
}

void CommonOptionsPage::finish()
{
    if (!m_group.isNull())
        m_group->finish();
    delete m_widget;
}

QString CommonOptionsPage::msgBreakAtFunction(const char *function)
{
    return tr("Stop when %1() is called").arg(QLatin1String(function));
}

QString CommonOptionsPage::msgBreakAtFunctionToolTip(const char *function, const QString &hint)
{
    QString result = QLatin1String("<html><head/><body>");
    result += tr("Always adds a breakpoint on the <i>%1()</i> function.")
                  .arg(QLatin1String(function));
    if (!hint.isEmpty()) {
        result += QLatin1String("<br>");
        result += hint;
    }
    result += QLatin1String("</body></html>");
    return result;
}

} // namespace Debugger::Internal

#include "commonoptionspage.moc"
