#pragma once

#include "namedwidget.h"

#include <core/id.h>
#include <utils/fadingpanel.h>

#include <QList>

QT_BEGIN_NAMESPACE
class QLabel;
class QMenu;
class QPushButton;
class QSignalMapper;
class QToolButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils {
class DetailsWidget;
class FadingWidget;
} // namespace Utils

namespace ProjectExplorer {

class BuildConfiguration;
class BuildStep;
class BuildStepConfigWidget;
class BuildStepList;

namespace Internal {

// The disable, up, down and remove buttons in a step's header.
class ToolWidget : public Utils::FadingPanel
{
    Q_OBJECT

public:
    explicit ToolWidget(QWidget *parent = nullptr);

    void fadeTo(qreal value) override;
    void setOpacity(qreal value) override;

    void showStepEnabled(bool b);
    void setUpEnabled(bool b);
    void setDownEnabled(bool b);
    void setRemoveEnabled(bool b);
    void setUpVisible(bool b);
    void setDownVisible(bool b);

    // For tests and the page: the buttons in their order.
    QToolButton *disableButton() const { return m_disableButton; }
    QToolButton *upButton() const { return m_upButton; }
    QToolButton *downButton() const { return m_downButton; }
    QToolButton *removeButton() const { return m_removeButton; }

signals:
    void disabledClicked();
    void upClicked();
    void downClicked();
    void removeClicked();

private:
    QToolButton *m_disableButton;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
    QToolButton *m_removeButton;

    bool m_buildStepEnabled = true;
    Utils::FadingWidget *m_firstWidget;
    Utils::FadingWidget *m_secondWidget;
    qreal m_targetOpacity = 1.0;
};

// One shown step; deleting it deletes its panel with the step's widget.
class BuildStepRow
{
public:
    explicit BuildStepRow(BuildStep *s);
    ~BuildStepRow();
    Q_DISABLE_COPY(BuildStepRow)

    BuildStep *step;
    BuildStepConfigWidget *widget;
    Utils::DetailsWidget *detailsWidget;
    ToolWidget *toolWidget;
};

// Edits one step list: one collapsible row per step, in list order, and an
// Add button; it follows the list's insertions, removals and moves.
class BuildStepListWidget : public NamedWidget
{
    Q_OBJECT

public:
    explicit BuildStepListWidget(QWidget *parent = nullptr);
    ~BuildStepListWidget() override;

    void attachStepList(BuildStepList *bsl);

    // For tests: the rows' panels and strips, in list order.
    QList<Utils::DetailsWidget *> detailsWidgets() const;
    QList<ToolWidget *> toolWidgets() const;
    QLabel *noStepsLabel() const { return m_noStepsLabel; }
    QPushButton *addButton() const { return m_addButton; }

private slots:
    void updateAddBuildStepMenu();
    void addBuildStep(int pos);
    void updateSummary();
    void updateAdditionalSummary();
    void updateEnabledState();
    void triggerStepMoveUp(int pos);
    void stepMoved(int from, int to);
    void triggerStepMoveDown(int pos);
    void triggerRemoveBuildStep(int pos);
    void removeBuildStep(int pos);
    void triggerDisable(int pos);

private:
    void buildControls();
    void insertStepRow(int pos, BuildStep *step);
    void refreshStepButtons();

    BuildStepList *m_buildStepList = nullptr;
    QList<BuildStepRow *> m_rows;

    QVBoxLayout *m_vbox = nullptr;
    QLabel *m_noStepsLabel = nullptr;
    QPushButton *m_addButton = nullptr;
    QMenu *m_addMenu = nullptr;

    QSignalMapper *m_disableMapper = nullptr;
    QSignalMapper *m_upMapper = nullptr;
    QSignalMapper *m_downMapper = nullptr;
    QSignalMapper *m_removeMapper = nullptr;
};

// The build or clean steps of a build configuration, for the settings panel.
class BuildStepsPage : public NamedWidget
{
    Q_OBJECT

public:
    BuildStepsPage(BuildConfiguration *bc, Core::Id id);

    BuildStepListWidget *listWidget() const { return m_widget; }

private:
    Core::Id m_id;
    BuildStepListWidget *m_widget;
};

} // namespace Internal
} // namespace ProjectExplorer
