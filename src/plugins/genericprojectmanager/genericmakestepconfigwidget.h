#pragma once

#include <projectexplorer/buildstep.h>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
QT_END_NAMESPACE

namespace GenericProjectManager::Internal {

class GenericMakeStep;

// The make step's panel: command override, arguments and the targets; every
// edit goes to the step at once.
class GenericMakeStepConfigWidget : public ProjectExplorer::BuildStepConfigWidget
{
    Q_OBJECT

public:
    explicit GenericMakeStepConfigWidget(GenericMakeStep *makeStep);

    QString displayName() const override;
    QString summaryText() const override;

private slots:
    void itemChanged(QListWidgetItem *item);
    void makeLineEditTextEdited();
    void makeArgumentsLineEditTextEdited();
    void updateMakeOverrrideLabel();
    void updateDetails();

private:
    GenericMakeStep *m_makeStep;
    QWidget *m_form;
    QLabel *m_makeLabel;
    QLineEdit *m_makeLineEdit;
    QLineEdit *m_makeArgumentsLineEdit;
    QListWidget *m_targetsList;
    QString m_summaryText;
};

} // namespace GenericProjectManager::Internal
