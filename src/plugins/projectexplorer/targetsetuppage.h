/*
 * Declares the wizard page whose state centres on a map from kit id to row. Set the predicates,
 * the importer and the project path first; initializePage() then builds the rows from them, and
 * applyToProject() uses up the checked ones. Kit manager signals arrive in the private slots and
 * change the same map, and isComplete() is computed from it on demand.
 */
#pragma once

#include <core/id.h>
#include <utils/wizardpage.h>

#include <QMap>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils { class FileName; }

namespace ProjectExplorer {

class BuildImporter;
class Kit;
class Project;

namespace Internal {
class ImportWidget;
class TargetSetupWidget;
} // namespace Internal

// Gives a project its kits: one row per usable kit with the build set-ups its
// factory offers; applying makes one target per checked kit and one build
// configuration per checked set-up. Follows the kit manager while shown.
class TargetSetupPage : public Utils::WizardPage
{
    Q_OBJECT

public:
    using KitPredicate = std::function<bool(const Kit *)>;

    explicit TargetSetupPage(QWidget *parent = nullptr);
    ~TargetSetupPage() override;

    void initializePage() override;

    void setRequiredKitPredicate(const KitPredicate &predicate);
    void setPreferredKitPredicate(const KitPredicate &predicate);

    // The page owns the importer.
    void setBuildImporter(BuildImporter *importer);

    bool isComplete() const override;
    bool applyToProject(Project *project);
    void setProjectFilePath(const QString &dir);
    void setScrollAreaUsed(bool on);
    void setNoteText(const QString &text);
    void setOptionsHintForced(bool on);

private slots:
    void handleKitAddition(ProjectExplorer::Kit *k);
    void handleKitRemoval(ProjectExplorer::Kit *k);
    void handleKitUpdate(ProjectExplorer::Kit *k);
    void updateVisibility();
    void openOptions();
    void import(const Utils::FileName &path);
    void kitSelectionChanged();
    void changeAllKitsSelections();

private:
    void importDirectory(const Utils::FileName &path, bool silent);
    void runCandidateImports();
    void ensureKitSelected();
    // Tells the kit slots to leave the rows alone while the importer is changing kits itself.
    bool isUpdating() const;
    void setupWidgets();
    void resetRows();
    void removeKitRow(Kit *k);
    // Returns null if the kit gets no new row.
    Internal::TargetSetupWidget *addKitRow(Kit *k);
    void setupUi();

    KitPredicate m_requiredPredicate;
    // Only sets the first check state of a row; m_requiredPredicate decides whether there is a row
    // at all.
    KitPredicate m_preferredPredicate;
    BuildImporter *m_importer = nullptr;
    // Points to the layout in use, inside either m_innerLayoutWidget or m_centralWidget. It is
    // null only until the constructor picks one.
    QVBoxLayout *m_baseLayout = nullptr;
    QString m_projectPath;
    // Holds at most one row per kit. Iteration follows the ids, not the order on screen.
    QMap<Core::Id, Internal::TargetSetupWidget *> m_widgets;
    // Fallback for ensureKitSelected(), not owned through this pointer. It must be reset whenever
    // its row goes.
    Internal::TargetSetupWidget *m_firstWidget = nullptr;

    QLabel *m_headerLabel = nullptr;
    QLabel *m_noValidKitLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLabel *m_optionHintLabel = nullptr;
    QCheckBox *m_allKitsCheckBox = nullptr;
    QWidget *m_centralWidget = nullptr;
    QWidget *m_scrollAreaWidget = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_innerLayoutWidget = nullptr;

    Internal::ImportWidget *m_importWidget;
    QSpacerItem *m_spacer;
    QList<QWidget *> m_potentialWidgets;

    bool m_forceOptionHint = false;
};

} // namespace ProjectExplorer
