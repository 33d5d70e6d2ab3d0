#pragma once

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cpptools/projectpart.h>

#include <QDialog>
#include <QList>

QT_BEGIN_NAMESPACE
class QModelIndex;
class QSortFilterProxyModel;
QT_END_NAMESPACE

namespace CppEditor::Internal {

class CppCodeModelInspectorDialogForm;
class DiagnosticMessagesModel;
class FilterableView;
class IncludesModel;
class KeyValueModel;
class MacrosModel;
class ProjectPartsModel;
class SnapshotModel;
class SymbolsModel;
class TokensModel;
class WorkingCopyModel;

// One entry of the snapshot chooser.
class InspectedSnapshot
{
public:
    enum Kind { Global, Editor };

    CPlusPlus::Snapshot snapshot;
    Kind kind = Global;
};

// Shows what the code model holds when it is opened and on each refresh:
// the global and the current editor's snapshots with their documents, the
// project parts and the working copy. Each refresh also writes an
// inspection log. It never changes the code model and deletes itself when
// closed.
class CppCodeModelInspectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CppCodeModelInspectorDialog(QWidget *parent = nullptr);
    ~CppCodeModelInspectorDialog() override;

private slots:
    void onRefreshRequested();
    void onSnapshotFilterChanged(const QString &pattern);
    void onSnapshotSelected(int row);
    void onDocumentSelected(const QModelIndex &current, const QModelIndex &previous);
    void onSymbolsViewExpandedOrCollapsed(const QModelIndex &);
    void onProjectPartFilterChanged(const QString &pattern);
    void onProjectPartSelected(const QModelIndex &current, const QModelIndex &previous);
    void onWorkingCopyFilterChanged(const QString &pattern);
    void onWorkingCopyDocumentSelected(const QModelIndex &current, const QModelIndex &previous);

protected:
    bool event(QEvent *e) override;

private:
    void refresh();

    void showDocument(const CPlusPlus::Document::Ptr &document);
    void clearDocumentTabs();
    void showProjectPart(const CppTools::ProjectPart::Ptr &part);
    void clearProjectPartTabs();

    CppCodeModelInspectorDialogForm *m_form;

    QList<InspectedSnapshot> m_snapshotInfos;
    FilterableView *m_snapshotView;
    SnapshotModel *m_snapshotModel;
    QSortFilterProxyModel *m_proxySnapshotModel;
    KeyValueModel *m_docGenericInfoModel;
    IncludesModel *m_docIncludesModel;
    DiagnosticMessagesModel *m_docDiagnosticMessagesModel;
    MacrosModel *m_docMacrosModel;
    SymbolsModel *m_docSymbolsModel;
    TokensModel *m_docTokensModel;

    FilterableView *m_projectPartsView;
    ProjectPartsModel *m_projectPartsModel;
    QSortFilterProxyModel *m_proxyProjectPartsModel;
    KeyValueModel *m_partGenericInfoModel;

    FilterableView *m_workingCopyView;
    WorkingCopyModel *m_workingCopyModel;
    QSortFilterProxyModel *m_proxyWorkingCopyModel;
};

} // namespace CppEditor::Internal
