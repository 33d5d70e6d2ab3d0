#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QStackedWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Project;

namespace Internal {

// The "Code Style" panel: one editor per language of the project's own
// code styles, which follow the global ones until changed.
class CodeStyleSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CodeStyleSettingsWidget(Project *project);

private:
    Project *m_project;
    QComboBox *m_languageComboBox = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer
