#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QToolButton;
class QTreeView;
QT_END_NAMESPACE

namespace CppEditor::Internal {

class InsertVirtualMethodsFilterModel;
class InsertVirtualMethodsModel;

// The choices of the insert-virtual-functions fix, kept in the user settings.
class InsertVirtualMethodsSettings
{
public:
    void read();
    void write() const;

    QString overrideReplacement; // never stored
    QStringList userAddedOverrideReplacements;
    int implementationMode = 1;
    int overrideReplacementIndex = 0;
    bool insertKeywordVirtual = false;
    bool hideReimplementedFunctions = false;
    bool insertOverrideReplacement = false;
};

// Which base-class functions to write and how. One dialog serves every
// request of its factory; the operation refills its model each time.
class InsertVirtualMethodsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InsertVirtualMethodsDialog(QWidget *parent = nullptr);
    ~InsertVirtualMethodsDialog() override;

    // Reads the widgets into the settings and writes them.
    virtual void storeSettings();
    const InsertVirtualMethodsSettings *settings() const { return m_settings; }

    void setHasImplementationFile(bool file) { m_implementationFileAvailable = file; }
    void setHasReimplementedFunctions(bool functions) { m_reimplementedFunctionsFound = functions; }

    // Shows the dialog modally; true when the user accepted.
    virtual bool collectChoices();

    InsertVirtualMethodsModel *classesModel() const { return m_classesModel; }
    InsertVirtualMethodsFilterModel *filterModel() const { return m_filterModel; }

    static QStringList builtInOverrideReplacements();

public slots:
    void setHideReimplementedFunctions(bool hide);

protected:
    // Builds the widgets once and loads the stored state into them; the
    // modal run is left to collectChoices.
    void prepare();

    QTreeView *m_view = nullptr;
    QLineEdit *m_filter = nullptr;
    QCheckBox *m_hideReimplementedFunctions = nullptr;
    QComboBox *m_insertMode = nullptr;
    QCheckBox *m_virtualKeyword = nullptr;
    QCheckBox *m_overrideReplacementCheckBox = nullptr;
    QComboBox *m_overrideReplacementComboBox = nullptr;
    QToolButton *m_clearUserAddedReplacementsButton = nullptr;
    QDialogButtonBox *m_buttons = nullptr;

private:
    void initGui();
    void initData();
    void saveExpansionState();
    void restoreExpansionState();
    void updateOverrideReplacementsComboBox();

    QList<bool> m_expansionStateNormal;
    QList<bool> m_expansionStateReimp;
    QStringList m_availableOverrideReplacements;
    bool m_implementationFileAvailable = false;
    bool m_reimplementedFunctionsFound = false;
    InsertVirtualMethodsSettings *m_settings;
    InsertVirtualMethodsModel *m_classesModel;
    InsertVirtualMethodsFilterModel *m_filterModel;
};

} // namespace CppEditor::Internal
