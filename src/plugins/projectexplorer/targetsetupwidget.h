#pragma once

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace Utils {
class DetailsWidget;
class PathChooser;
} // namespace Utils

namespace ProjectExplorer {

class BuildInfo;
class Kit;

namespace Internal {

// One kit's row on the target setup page: the kit's check box and the build
// set-ups the project's factory offers for it, each with its directory.
class TargetSetupWidget : public QWidget
{
    Q_OBJECT

public:
    TargetSetupWidget(Kit *k, const QString &projectPath, const QList<BuildInfo *> &infoList);
    ~TargetSetupWidget() override;

    Kit *kit();
    // The row keeps its set-ups alive until it is destroyed.
    void dropKit();

    void setKitChecked(bool b);
    bool isKitChecked() const;
    QList<const BuildInfo *> checkedBuildInfos() const;

    void addSetupRow(BuildInfo *info, bool importing);
    void expandDetails();
    void setProjectFilePath(const QString &projectPath);

signals:
    void selectedToggled() const;

private slots:
    void handleKitUpdate(ProjectExplorer::Kit *k);
    void checkBoxToggled(bool b);
    void pathChanged();
    void targetCheckBoxToggled(bool b);
    void manageKit();

private:
    void clearSetupRows();
    QPair<int, QString> describeIssues(int index) const;
    void updateIssues(int index);

    Kit *m_kit;
    QString m_projectPath;
    bool m_haveImported = false;
    Utils::DetailsWidget *m_detailsWidget;
    QPushButton *m_manageButton;
    QGridLayout *m_newBuildsLayout;
    QList<QCheckBox *> m_checkboxes;
    QList<Utils::PathChooser *> m_pathChoosers;
    QList<BuildInfo *> m_infoList;
    QList<bool> m_enabled;
    QList<QLabel *> m_reportIssuesLabels;
    QList<bool> m_issues;
    bool m_ignoreChange = false;
    int m_selected = 0;
};

} // namespace Internal
} // namespace ProjectExplorer
