/*
 * Declares a widget that takes a map of tools by category, lets the user edit it through a tree
 * and a form, and hands the edited map back. Most slots take a model index, so the tree's current
 * position decides what they work on.
 */
#pragma once

#include <QMap>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>

// Forward declarations suffice because the members are only pointers; the macros keep them right
// when Qt is built inside a custom namespace.
QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace Core::Internal {

class ExternalTool;
class ExternalToolModel;

// The editor of the external tools page: the tree of categories and tools and
// a form for the current tool. Works on copies; nothing is stored here.
class ExternalToolConfig : public QWidget
{
    Q_OBJECT

public:
    explicit ExternalToolConfig(QWidget *parent = nullptr);
    ~ExternalToolConfig() override;

    // The map key is the category name, and the same shape comes back from toolsByCategory().
    void setToolsByCategory(const QMap<QString, QList<ExternalTool *>> &tools);
    QMap<QString, QList<ExternalTool *>> toolsByCategory() const;

public slots:
    // The parameters match QItemSelectionModel::currentChanged, which passes the new index first
    // and the old one second.
    void handleCurrentChanged(const QModelIndex &now, const QModelIndex &previous);
    void showInfoForItem(const QModelIndex &index);
    void updateItem(const QModelIndex &index);
    void revertCurrentItem();
    void updateButtons(const QModelIndex &index);
    void updateCurrentItem();
    void addTool();
    void removeTool();
    void addCategory();
    void updateEffectiveArguments();
    void editEnvironmentChanges();
    void updateEnvironmentLabel();

private:
    void buildForm();
    void makeCurrentAndEdit(const QModelIndex &index);

    // The pointers start out null, so they must not be used before the widgets and the model
    // exist.
    QTreeView *m_toolTree = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_revertButton = nullptr;
    QWidget *m_infoWidget = nullptr;
    QLineEdit *m_description = nullptr;
    Utils::PathChooser *m_executable = nullptr;
    QLineEdit *m_arguments = nullptr;
    Utils::PathChooser *m_workingDirectory = nullptr;
    QComboBox *m_outputBehavior = nullptr;
    QComboBox *m_errorOutputBehavior = nullptr;
    QLabel *m_environmentLabel = nullptr;
    QPushButton *m_environmentButton = nullptr;
    QCheckBox *m_modifiesDocumentCheckbox = nullptr;
    QPlainTextEdit *m_inputText = nullptr;
    ExternalToolModel *m_model = nullptr;
    // Held by value, unlike the widgets around it.
    QStringList m_environment;
};

} // namespace Core::Internal
