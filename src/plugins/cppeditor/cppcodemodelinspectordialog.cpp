/*
 * Shows the state of the C++ code model in a dialog with tabs for snapshots and their documents,
 * project parts and the working copy. refresh() fetches the data from the model manager, loads the
 * three list models and picks a row where there is one. From there the row-changed slots take
 * over: they fill the detail tabs for the current row, or empty them when no row is current. The
 * snapshot chooser and m_snapshotInfos share their indexes and are rebuilt together. The lists sit
 * behind filter proxies, so a view's row is not a row of the source model.
 */
#include "cppcodemodelinspectordialog.h"

#include "cppcodemodelinspectormodels.h"
#include "cppeditorwidget.h"
#include "filterableview.h"

#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <cplusplus/translationunit.h>
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppeditordocumenthandle.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/inspectionreport.h>
#include <cpptools/workingcopy.h>
#include <projectexplorer/project.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/formutils.h>
#include <utils/orbassert.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using CPlusPlus::Document;
using CPlusPlus::Snapshot;
using CppTools::CppModelManager;
using CppTools::InspectionReport;
using CppTools::ProjectPart;
using TextEditor::Internal::named;

namespace CppEditor::Internal {

// The context string has to be the same as in the QT_TRANSLATE_NOOP entries further down.
// Translations are looked up by context and text, and a lookup that fails shows the source text.
static QString formText(const char *text)
{
    return QCoreApplication::translate("CppEditor::Internal::CppCodeModelInspectorDialog", text);
}

// Holds pointers to the widgets the dialog works with later; they are null until setupUi() has
// run. The widgets belong to the dialog through their Qt parents, so this object never deletes
// them, and the dialog deletes this object itself.
class CppCodeModelInspectorDialogForm
{
public:
    void setupUi(QDialog *dialog);

    QTabWidget *tabWidget = nullptr;
    QVBoxLayout *snapshotSelectorAndViewLayout = nullptr;
    QComboBox *snapshotSelector = nullptr;
    QTabWidget *docTab = nullptr;
    QTreeView *docGeneralView = nullptr;
    QTreeView *docIncludesView = nullptr;
    QTreeView *docDiagnosticMessagesView = nullptr;
    QTreeView *docDefinedMacrosView = nullptr;
    QPlainTextEdit *docPreprocessedSourceEdit = nullptr;
    QTreeView *docSymbolsView = nullptr;
    QTreeView *docTokensView = nullptr;
    QSplitter *projectPartsSplitter = nullptr;
    QTabWidget *projectPartTab = nullptr;
    QTreeView *partGeneralView = nullptr;
    QPlainTextEdit *partProjectFilesEdit = nullptr;
    QPlainTextEdit *partToolchainDefinesEdit = nullptr;
    QPlainTextEdit *partProjectDefinesEdit = nullptr;
    QPlainTextEdit *partHeaderPathsEdit = nullptr;
    QPlainTextEdit *partPrecompiledHeadersEdit = nullptr;
    QSplitter *workingCopySplitter = nullptr;
    QPlainTextEdit *workingCopySourceEdit = nullptr;
    QPushButton *refreshButton = nullptr;
    QCheckBox *selectEditorRelevantEntriesAfterRefreshCheckBox = nullptr;
    QPushButton *closeButton = nullptr;
};

namespace {

// A tab page holding one widget in a vertical layout.
template <typename W>
W *addPage(QTabWidget *tabs, const char *pageName, const char *layoutName, const char *label,
           W *content, const char *contentName)
{
    // Created without a parent, as addTab() takes the page over. The order in which pages are
    // added fixes their tab index, and the tab enums below count on that order.
    auto page = named(new QWidget, pageName);
    auto layout = named(new QVBoxLayout(page), layoutName);
    content->setParent(page);
    layout->addWidget(named(content, contentName));
    tabs->addTab(page, formText(label));
    return content;
}

QTreeView *documentView()
{
    auto view = new QTreeView;
    view->setAlternatingRowColors(true);
    // Eliding in the middle keeps both the start of a long path and its file name readable.
    view->setTextElideMode(Qt::ElideMiddle);
    return view;
}

QPlainTextEdit *readOnlyEdit()
{
    auto edit = new QPlainTextEdit;
    edit->setReadOnly(true);
    return edit;
}

// Puts one titled edit into a layout that already exists, so that several can share a page;
// addPage() makes a page for a single widget.
QPlainTextEdit *groupedEdit(QWidget *parent, QVBoxLayout *outer, const char *boxName,
                            const char *title, const char *layoutName, const char *editName)
{
    auto box = named(new QGroupBox(formText(title), parent), boxName);
    auto layout = named(new QVBoxLayout(box), layoutName);
    QPlainTextEdit *edit = named(readOnlyEdit(), editName);
    edit->setParent(box);
    layout->addWidget(edit);
    outer->addWidget(box);
    return edit;
}

} // namespace

void CppCodeModelInspectorDialogForm::setupUi(QDialog *dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String("CppCodeModelInspectorDialog"));
    dialog->resize(818, 756);
    dialog->setWindowTitle(formText("C++ Code Model Inspector"));
    auto verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");

    tabWidget = named(new QTabWidget(dialog), "tabWidget");

    // Snapshots and documents
    auto tab = named(new QWidget, "tab");
    auto verticalLayout5 = named(new QVBoxLayout(tab), "verticalLayout_5");
    auto splitter = named(new QSplitter(Qt::Vertical, tab), "splitter");
    auto layoutWidget = named(new QWidget(splitter), "layoutWidget");
    // Takes only the chooser row here. The dialog's constructor adds the snapshot list below it,
    // which is why the form keeps a pointer to this layout.
    snapshotSelectorAndViewLayout = named(new QVBoxLayout(layoutWidget),
                                          "snapshotSelectorAndViewLayout");
    snapshotSelectorAndViewLayout->setContentsMargins(0, 0, 0, 0);
    auto horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    auto snapshotSelectorLabel = named(new QLabel(formText("Sn&apshot:"), layoutWidget),
                                       "snapshotSelectorLabel");
    horizontalLayout->addWidget(snapshotSelectorLabel);
    snapshotSelector = named(new QComboBox(layoutWidget), "snapshotSelector");
    QSizePolicy selectorPolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The high stretch gives the chooser the width that its label leaves over.
    selectorPolicy.setHorizontalStretch(100);
    selectorPolicy.setVerticalStretch(0);
    selectorPolicy.setHeightForWidth(snapshotSelector->sizePolicy().hasHeightForWidth());
    snapshotSelector->setSizePolicy(selectorPolicy);
    horizontalLayout->addWidget(snapshotSelector);
    snapshotSelectorAndViewLayout->addLayout(horizontalLayout);
    // The buddy makes the label's mnemonic, Alt+A, move the focus to the chooser. A plain label
    // has no use for a mnemonic of its own.
    snapshotSelectorLabel->setBuddy(snapshotSelector);
    splitter->addWidget(layoutWidget);

    // The pages must be added in the order of DocumentTab: General is 0, Includes 1, and so on up
    // to Tokens with 6. A page put in between without a matching enum value would make the later
    // counts appear on the wrong tabs.
    docTab = named(new QTabWidget(splitter), "docTab");
    docGeneralView = addPage(docTab, "tab_8", "verticalLayout_2", "&General", documentView(),
                             "docGeneralView");
    docIncludesView = addPage(docTab, "tab_7", "verticalLayout_3", "&Includes", documentView(),
                              "docIncludesView");
    docDiagnosticMessagesView = addPage(docTab, "tab_6", "verticalLayout_6",
                                        "&Diagnostic Messages", documentView(),
                                        "docDiagnosticMessagesView");
    docDefinedMacrosView = addPage(docTab, "tab_4", "verticalLayout_7", "(Un)Defined &Macros",
                                   documentView(), "docDefinedMacrosView");
    docPreprocessedSourceEdit = addPage(docTab, "tab_5", "verticalLayout_4",
                                        "P&reprocessed Source", readOnlyEdit(),
                                        "docPreprocessedSourceEdit");
    docSymbolsView = addPage(docTab, "tab_9", "verticalLayout_8", "&Symbols", documentView(),
                             "docSymbolsView");
    docTokensView = addPage(docTab, "tab_10", "verticalLayout_10", "&Tokens", documentView(),
                            "docTokensView");
    splitter->addWidget(docTab);
    verticalLayout5->addWidget(splitter);
    tabWidget->addTab(tab, formText("&Snapshots and Documents"));

    // Project parts
    auto tab2 = named(new QWidget, "tab_2");
    auto verticalLayout12 = named(new QVBoxLayout(tab2), "verticalLayout_12");
    // Only the detail tabs go in here; the constructor later inserts the list of project parts at
    // index 0, above them.
    projectPartsSplitter = named(new QSplitter(Qt::Vertical, tab2), "projectPartsSplitter");
    projectPartTab = named(new QTabWidget(projectPartsSplitter), "projectPartTab");
    partGeneralView = addPage(projectPartTab, "tab_17", "verticalLayout_9", "&General",
                              new QTreeView, "partGeneralView");
    partProjectFilesEdit = addPage(projectPartTab, "tab_13", "verticalLayout_14",
                                   "Project &Files", readOnlyEdit(), "partProjectFilesEdit");
    // Built by hand, because this page holds two edits. It has to be added after the files page
    // and before the header paths to get index 2, the value of ProjectPartDefinesTab.
    auto definesPage = named(new QWidget, "tab_14");
    auto definesLayout = named(new QVBoxLayout(definesPage), "verticalLayout_19");
    partToolchainDefinesEdit = groupedEdit(definesPage, definesLayout, "groupBox",
                                           "Toolchain Defines", "verticalLayout_13",
                                           "partToolchainDefinesEdit");
    partProjectDefinesEdit = groupedEdit(definesPage, definesLayout, "groupBox_2",
                                         "Project Defines", "verticalLayout_15",
                                         "partProjectDefinesEdit");
    projectPartTab->addTab(definesPage, formText("&Defines"));
    partHeaderPathsEdit = addPage(projectPartTab, "tab_15", "verticalLayout_16",
                                  "&Header Paths", readOnlyEdit(), "partHeaderPathsEdit");
    partPrecompiledHeadersEdit = addPage(projectPartTab, "tab_16", "verticalLayout_18",
                                         "Pre&compiled Headers", readOnlyEdit(),
                                         "partPrecompiledHeadersEdit");
    projectPartsSplitter->addWidget(projectPartTab);
    verticalLayout12->addWidget(projectPartsSplitter);
    tabWidget->addTab(tab2, formText("&Project Parts"));

    // Working copy
    auto tab3 = named(new QWidget, "tab_3");
    auto verticalLayout11 = named(new QVBoxLayout(tab3), "verticalLayout_11");
    workingCopySplitter = named(new QSplitter(Qt::Vertical, tab3), "workingCopySplitter");
    workingCopySplitter->setChildrenCollapsible(true);
    workingCopySourceEdit = named(readOnlyEdit(), "workingCopySourceEdit");
    // Comes after readOnlyEdit(), since switching an edit to read-only sets interaction flags of
    // its own, which would replace these.
    workingCopySourceEdit->setTextInteractionFlags(Qt::TextSelectableByMouse
                                                   | Qt::TextSelectableByKeyboard);
    workingCopySplitter->addWidget(workingCopySourceEdit);
    verticalLayout11->addWidget(workingCopySplitter);
    tabWidget->addTab(tab3, formText("&Working Copy"));

    verticalLayout->addWidget(tabWidget);

    auto horizontalLayout3 = named(new QHBoxLayout, "horizontalLayout_3");
    refreshButton = named(new QPushButton(formText("&Refresh"), dialog), "refreshButton");
    horizontalLayout3->addWidget(refreshButton);
    selectEditorRelevantEntriesAfterRefreshCheckBox = named(
        new QCheckBox(formText("Select &editor relevant entries after refresh"), dialog),
        "selectEditorRelevantEntriesAfterRefreshCheckBox");
    // The constructor's refresh() already reads this box, so the dialog opens with the current
    // editor's entries selected.
    selectEditorRelevantEntriesAfterRefreshCheckBox->setChecked(true);
    horizontalLayout3->addWidget(selectEditorRelevantEntriesAfterRefreshCheckBox);
    // The expanding spacer pushes the Close button to the right edge.
    horizontalLayout3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                               QSizePolicy::Minimum));
    closeButton = named(new QPushButton(formText("Close"), dialog), "closeButton");
    horizontalLayout3->addWidget(closeButton);
    verticalLayout->addLayout(horizontalLayout3);

    tabWidget->setCurrentIndex(0);
    docTab->setCurrentIndex(0);
    projectPartTab->setCurrentIndex(0);
}

namespace {

// A tab's label, with the number of its rows unless count is -1.
QString tabLabel(const char *label, int count)
{
    QString text = formText(label);
    // A count of 0 is still shown: "&Includes" with 0 becomes "&Includes (0)", which tells an
    // empty list from a tab that has nothing loaded.
    if (count != -1)
        text += QString::fromLatin1(" (%1)").arg(count);
    return text;
}

// The tab is used directly as an index into the labels, without a range check, so it has to be a
// DocumentTab value and the labels have to stay in the order of that enum. The array holds
// untranslated text, which tabLabel() translates on each call.
QString documentTabLabel(int tab, int count = -1)
{
    static const char *const labels[] = {
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&General"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&Includes"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog",
                          "&Diagnostic Messages"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog",
                          "(Un)Defined &Macros"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog",
                          "P&reprocessed Source"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&Symbols"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&Tokens"),
    };
    return tabLabel(labels[tab], count);
}

// Works like documentTabLabel(), with the labels in the order of ProjectPartTab.
// ProjectPartDefinesTab is 2, so a count of 5 gives "&Defines (5)".
QString projectPartTabLabel(int tab, int count = -1)
{
    static const char *const labels[] = {
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&General"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "Project &Files"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&Defines"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog", "&Header Paths"),
        QT_TRANSLATE_NOOP("CppEditor::Internal::CppCodeModelInspectorDialog",
                          "Pre&compiled Headers"),
    };
    return tabLabel(labels[tab], count);
}

// The values are tab indexes in docTab and have to follow both the addPage() calls in setupUi()
// and the labels above. A new tab needs a change in all three places.
enum DocumentTab { DocumentGeneralTab, DocumentIncludesTab, DocumentDiagnosticsTab,
                   DocumentDefinedMacrosTab, DocumentPreprocessedSourceTab,
                   DocumentSymbolsTab, DocumentTokensTab };

// Indexes in projectPartTab, under the same rule as DocumentTab.
enum ProjectPartTab { ProjectPartGeneralTab, ProjectPartFilesTab, ProjectPartDefinesTab,
                      ProjectPartHeaderPathsTab, ProjectPartPrecompiledHeadersTab };

// Empty when there is no current editor or it is not a text editor. The callers check the index
// they look up with this path and otherwise keep to the first row.
QString currentEditorFilePath()
{
    if (auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
            Core::EditorManager::currentEditor())) {
        return editor->document()->filePath().toString();
    }
    return QString();
}

// All columns but the last, which stretches.
void resizeColumns(QTreeView *view)
{
    // The view must have its model by now. With 3 columns, 0 and 1 are fitted to their contents;
    // with one column or none the loop does nothing.
    for (int column = 0, last = view->model()->columnCount() - 1; column < last; ++column)
        view->resizeColumnToContents(column);
}

// Counts definitions, not lines: "#define A 1\n#define B\n" splits into three pieces, the last one
// empty, and gives 2. An #undef or a blank line does not count.
int defineLineCount(const QByteArray &defines)
{
    int count = 0;
    for (const QByteArray &line : defines.split('\n')) {
        if (line.startsWith("#define "))
            ++count;
    }
    return count;
}

// The project a part names, when the code model still knows it: a closed
// project leaves its parts with a dangling pointer.
ProjectExplorer::Project *liveProject(const ProjectPart::Ptr &part)
{
    if (!part->project)
        return nullptr;
    // The part's pointer is only compared here, never followed, until a project the model manager
    // still lists turns out to have the same address.
    for (const CppTools::ProjectInfo &info : CppModelManager::instance()->projectInfos()) {
        if (info.project() == part->project)
            return part->project;
    }
    return nullptr;
}

} // namespace

// The order of the steps matters. setupUi() comes first because everything after it uses the
// form's pointers, the models are set before the selection signals are connected, and refresh()
// comes last so that its selections already reach the slots. Views and models have the dialog as
// parent and go with it.
CppCodeModelInspectorDialog::CppCodeModelInspectorDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new CppCodeModelInspectorDialogForm)
    , m_snapshotView(new FilterableView(this))
    , m_snapshotModel(new SnapshotModel(this))
    , m_proxySnapshotModel(new QSortFilterProxyModel(this))
    , m_docGenericInfoModel(new KeyValueModel(this))
    , m_docIncludesModel(new IncludesModel(this))
    , m_docDiagnosticMessagesModel(new DiagnosticMessagesModel(this))
    , m_docMacrosModel(new MacrosModel(this))
    , m_docSymbolsModel(new SymbolsModel(this))
    , m_docTokensModel(new TokensModel(this))
    , m_projectPartsView(new FilterableView(this))
    , m_projectPartsModel(new ProjectPartsModel(this))
    , m_proxyProjectPartsModel(new QSortFilterProxyModel(this))
    , m_partGenericInfoModel(new KeyValueModel(this))
    , m_workingCopyView(new FilterableView(this))
    , m_workingCopyModel(new WorkingCopyModel(this))
    , m_proxyWorkingCopyModel(new QSortFilterProxyModel(this))
{
    m_form->setupUi(this);
    m_form->snapshotSelectorAndViewLayout->addWidget(m_snapshotView);
    m_form->projectPartsSplitter->insertWidget(0, m_projectPartsView);
    m_form->workingCopySplitter->insertWidget(0, m_workingCopyView);

    // Closing destroys the dialog, so it has to be created with new, and a plain pointer to it
    // must not be used once it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // When the application shuts down the dialog closes too, and with that lets go of the
    // snapshots it holds.
    connect(Core::ICore::instance(), &Core::ICore::coreAboutToClose,
            this, &CppCodeModelInspectorDialog::close);

    m_proxySnapshotModel->setSourceModel(m_snapshotModel);
    // The filter text is compared with the file path only; the other columns do not take part.
    m_proxySnapshotModel->setFilterKeyColumn(SnapshotModel::FilePathColumn);
    m_snapshotView->setModel(m_proxySnapshotModel);
    m_form->docGeneralView->setModel(m_docGenericInfoModel);
    m_form->docIncludesView->setModel(m_docIncludesModel);
    m_form->docDiagnosticMessagesView->setModel(m_docDiagnosticMessagesModel);
    m_form->docDefinedMacrosView->setModel(m_docMacrosModel);
    m_form->docSymbolsView->setModel(m_docSymbolsModel);
    m_form->docTokensView->setModel(m_docTokensModel);

    m_proxyProjectPartsModel->setSourceModel(m_projectPartsModel);
    m_proxyProjectPartsModel->setFilterKeyColumn(ProjectPartsModel::PartFilePathColumn);
    m_projectPartsView->setModel(m_proxyProjectPartsModel);
    m_form->partGeneralView->setModel(m_partGenericInfoModel);

    m_proxyWorkingCopyModel->setSourceModel(m_workingCopyModel);
    m_proxyWorkingCopyModel->setFilterKeyColumn(WorkingCopyModel::FilePathColumn);
    m_workingCopyView->setModel(m_proxyWorkingCopyModel);

    // The selection models are fetched after setModel(), as a Qt item view gets a new selection
    // model along with each model. A connection made earlier would hang on to the replaced one.
    connect(m_snapshotView->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &CppCodeModelInspectorDialog::onDocumentSelected);
    connect(m_snapshotView, &FilterableView::filterChanged,
            this, &CppCodeModelInspectorDialog::onSnapshotFilterChanged);
    // The signal has more than one overload in Qt 5, so the one that carries the index has to be
    // picked by its type.
    connect(m_form->snapshotSelector, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &CppCodeModelInspectorDialog::onSnapshotSelected);
    // Expanding and collapsing both change which names are visible, so both lead to the same slot,
    // which fits the column again.
    connect(m_form->docSymbolsView, &QTreeView::expanded,
            this, &CppCodeModelInspectorDialog::onSymbolsViewExpandedOrCollapsed);
    connect(m_form->docSymbolsView, &QTreeView::collapsed,
            this, &CppCodeModelInspectorDialog::onSymbolsViewExpandedOrCollapsed);

    connect(m_projectPartsView->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &CppCodeModelInspectorDialog::onProjectPartSelected);
    connect(m_projectPartsView, &FilterableView::filterChanged,
            this, &CppCodeModelInspectorDialog::onProjectPartFilterChanged);

    connect(m_workingCopyView->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, &CppCodeModelInspectorDialog::onWorkingCopyDocumentSelected);
    connect(m_workingCopyView, &FilterableView::filterChanged,
            this, &CppCodeModelInspectorDialog::onWorkingCopyFilterChanged);

    connect(m_form->refreshButton, &QAbstractButton::clicked,
            this, &CppCodeModelInspectorDialog::onRefreshRequested);
    connect(m_form->closeButton, &QAbstractButton::clicked,
            this, &CppCodeModelInspectorDialog::close);

    refresh();
}

CppCodeModelInspectorDialog::~CppCodeModelInspectorDialog()
{
    // The form is no QObject and has no parent that would delete it. Its widgets are still alive
    // here and are destroyed afterwards, with the dialog's children.
    delete m_form;
}

void CppCodeModelInspectorDialog::onRefreshRequested()
{
    refresh();
}

void CppCodeModelInspectorDialog::onSnapshotFilterChanged(const QString &pattern)
{
    // An empty pattern matches every row, so clearing the filter text brings the full list back.
    m_proxySnapshotModel->setFilterWildcard(pattern);
}

// Runs on a change of the chooser and is also called directly by refresh(). Loads the snapshot
// into the list and then selects a row, which in turn fills the document tabs.
void CppCodeModelInspectorDialog::onSnapshotSelected(int row)
{
    // Clearing the chooser in refresh() signals row -1, which ends here.
    if (row < 0 || row >= m_snapshotInfos.size())
        return;

    // A filter left over from the last snapshot could hide the row wanted below, and a hidden row
    // has no index in the proxy.
    m_snapshotView->clearFilter();
    const InspectedSnapshot entry = m_snapshotInfos.at(row);
    // Loading keeps the current row; selecting that same row again would
    // signal nothing and leave the tabs on the previous snapshot's document.
    m_snapshotView->selectionModel()->clear();
    m_snapshotModel->load(entry.snapshot);
    m_snapshotView->resizeColumns();

    QModelIndex candidate;
    // An editor's snapshot opens on the file being edited, if it is in there. The global snapshot,
    // or one without that file, opens on its first row.
    if (entry.kind == InspectedSnapshot::Editor) {
        candidate = m_proxySnapshotModel->mapFromSource(
            m_snapshotModel->indexOfDocument(currentEditorFilePath()));
    }
    if (!candidate.isValid())
        candidate = m_proxySnapshotModel->index(0, SnapshotModel::FilePathColumn);
    m_snapshotView->selectIndex(candidate);
}

void CppCodeModelInspectorDialog::onDocumentSelected(const QModelIndex &current,
                                                     const QModelIndex &)
{
    if (!current.isValid()) {
        clearDocumentTabs();
        return;
    }

    // The row names only a file, and the same file can be in several snapshots, so the chooser's
    // index decides which snapshot the document comes from.
    const int entryIndex = m_form->snapshotSelector->currentIndex();
    ORB_ASSERT(entryIndex >= 0 && entryIndex < m_snapshotInfos.size(), return);
    // The current index can lie in any column; this takes the path cell of the same row. The row
    // comes from the proxy, so the proxy is asked as well.
    const QModelIndex index = m_proxySnapshotModel->index(current.row(),
                                                          SnapshotModel::FilePathColumn);
    // The snapshot is searched by a path with forward slashes, so on Windows backslashes in the
    // displayed text have to be turned back.
    const QString filePath = QDir::fromNativeSeparators(index.data().toString());
    showDocument(m_snapshotInfos.at(entryIndex).snapshot.document(filePath));
}

void CppCodeModelInspectorDialog::onSymbolsViewExpandedOrCollapsed(const QModelIndex &)
{
    m_form->docSymbolsView->resizeColumnToContents(SymbolsModel::SymbolColumn);
}

void CppCodeModelInspectorDialog::onProjectPartFilterChanged(const QString &pattern)
{
    m_proxyProjectPartsModel->setFilterWildcard(pattern);
}

void CppCodeModelInspectorDialog::onProjectPartSelected(const QModelIndex &current,
                                                        const QModelIndex &)
{
    if (!current.isValid()) {
        clearProjectPartTabs();
        return;
    }

    // With a filter the rows differ: if the first part is hidden, row 0 in the view is row 1 in
    // the source model.
    const QModelIndex index = m_proxyProjectPartsModel->mapToSource(current);
    if (!index.isValid())
        return;
    const QModelIndex idIndex = m_projectPartsModel->index(index.row(),
                                                           ProjectPartsModel::PartFilePathColumn);
    // The part is found by the id stored behind its path cell, not by the text displayed there.
    const QString projectPartId = idIndex.data(Qt::UserRole).toString();
    showProjectPart(m_projectPartsModel->projectPartById(projectPartId));
}

void CppCodeModelInspectorDialog::onWorkingCopyFilterChanged(const QString &pattern)
{
    m_proxyWorkingCopyModel->setFilterWildcard(pattern);
}

void CppCodeModelInspectorDialog::onWorkingCopyDocumentSelected(const QModelIndex &current,
                                                                const QModelIndex &)
{
    if (!current.isValid()) {
        // No row is current, for example after refresh() has cleared the selection, so the
        // previous file's text must not stay.
        m_form->workingCopySourceEdit->clear();
        return;
    }

    const QModelIndex index = m_proxyWorkingCopyModel->mapToSource(current);
    if (!index.isValid())
        return;
    // The user role carries the raw bytes of the file, which are decoded as UTF-8 for display.
    const QByteArray contents = m_workingCopyModel->data(index, Qt::UserRole).toByteArray();
    m_form->workingCopySourceEdit->setPlainText(QString::fromUtf8(contents));
}

// Qt sends ShortcutOverride before a key is treated as a shortcut, so a plain Escape closes the
// dialog ahead of any Escape shortcut. Escape with a modifier takes the usual way.
bool CppCodeModelInspectorDialog::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto keyEvent = static_cast<QKeyEvent *>(e);
        if (keyEvent->key() == Qt::Key_Escape && !keyEvent->modifiers()) {
            keyEvent->accept();
            // WA_DeleteOnClose defers the deletion to the event loop, so the object still exists
            // when this function returns.
            close();
            return false;
        }
    }
    return QDialog::event(e);
}

// Rebuilds all three lists from the model manager and writes the same data to an inspection report
// on the way. The snapshots come first, then the project parts, then the working copy. Selecting a
// row in each part fills the tabs through the slots, so nothing is shown from here directly.
void CppCodeModelInspectorDialog::refresh()
{
    CppModelManager *modelManager = CppModelManager::instance();

    // Read before the chooser is cleared, as clearing resets its index to -1.
    const int oldSnapshotIndex = m_form->snapshotSelector->currentIndex();
    const bool selectEditorRelevant
        = m_form->selectEditorRelevantEntriesAfterRefreshCheckBox->isChecked();

    // The entries go first: the chooser signals while it is being cleared, and by then no row may
    // lead to an old snapshot.
    m_snapshotInfos.clear();
    m_form->snapshotSelector->clear();

    const Snapshot globalSnapshot = modelManager->snapshot();
    InspectionReport report(globalSnapshot);
    // Has to be set before the first entry is added, because adding it already runs
    // onSnapshotSelected(), which loads this model.
    m_snapshotModel->setGlobalSnapshot(globalSnapshot);

    // The chooser's items and the entries stay in step: each entry goes in
    // before its item, as adding the first item already selects it.
    const auto addEntry = [this](const Snapshot &snapshot, InspectedSnapshot::Kind kind,
                                 const char *title) {
        m_snapshotInfos.append({snapshot, kind});
        // The title shows the number of documents: a global snapshot of 250 reads "Global/Indexing
        // Snapshot (250 Documents)". It is returned so that the report can use the same heading as
        // the chooser.
        const QString text = QString::fromLatin1(title).arg(snapshot.size());
        m_form->snapshotSelector->addItem(text);
        return text;
    };

    // The global snapshot is added unconditionally and first, so index 0 exists from here on and
    // can serve as the default below.
    report.writeSnapshot(globalSnapshot,
                         addEntry(globalSnapshot, InspectedSnapshot::Global,
                                  "Global/Indexing Snapshot (%1 Documents)"),
                         true);

    // Stays null without a text editor; the search for the editor's project part further down then
    // has nothing to start from.
    CppTools::CppEditorDocumentHandle *editorDocument = nullptr;
    if (auto editor = TextEditor::BaseTextEditor::currentTextEditor()) {
        const QString editorFilePath = editor->document()->filePath().toString();
        editorDocument = modelManager->cppEditorDocument(editorFilePath);
        if (auto processor = CppTools::BaseEditorDocumentProcessor::get(editorFilePath)) {
            const Snapshot editorSnapshot = processor->snapshot();
            report.writeSnapshot(editorSnapshot,
                                 addEntry(editorSnapshot, InspectedSnapshot::Editor,
                                          "Current Editor's Snapshot (%1 Documents)"));
        }

        // Only the C++ editor widget has semantic information, so for other text editors the next
        // two entries are left out.
        if (auto widget = qobject_cast<CppEditorWidget *>(editor->editorWidget())) {
            const CppTools::SemanticInfo semanticInfo = widget->semanticInfo();
            addEntry(semanticInfo.snapshot, InspectedSnapshot::Editor,
                     "Current Editor's Semantic Info Snapshot (%1 Documents)");

            // Before the first parse there is no document to put in.
            Snapshot pseudoSnapshot;
            if (const Document::Ptr document = widget->semanticInfo().doc)
                pseudoSnapshot.insert(document);
            // Holds the semantic info document alone, so that it can be chosen and inspected like
            // any other; the title says 0 or 1 documents.
            report.writeSnapshot(pseudoSnapshot,
                                 addEntry(pseudoSnapshot, InspectedSnapshot::Editor,
                                          "Current Editor's Pseudo Snapshot with Semantic Info "
                                          "Document (%1 Documents)"));
        }
    }

    // With the box checked the first editor entry wins, which is index 1 right after the global
    // one. Otherwise the old choice is kept if it still exists: an old index of 3 with only one
    // entry left falls back to 0.
    int snapshotIndex = 0;
    if (selectEditorRelevant) {
        for (int i = 0; i < m_snapshotInfos.size(); ++i) {
            if (m_snapshotInfos.at(i).kind == InspectedSnapshot::Editor) {
                snapshotIndex = i;
                break;
            }
        }
    } else if (oldSnapshotIndex >= 0 && oldSnapshotIndex < m_snapshotInfos.size()) {
        snapshotIndex = oldSnapshotIndex;
    }
    m_form->snapshotSelector->setCurrentIndex(snapshotIndex);
    // Called directly as well, because setCurrentIndex() signals only a change. Adding the first
    // item has already made index 0 current, so choosing 0 would pass without a signal, and the
    // list would not be loaded again.
    onSnapshotSelected(snapshotIndex);

    // Project parts
    ProjectPart::Ptr editorsProjectPart;
    // Each link from the document to its processor and parser can be null; the part then stays
    // null and the first row is selected.
    if (editorDocument) {
        if (CppTools::BaseEditorDocumentProcessor *processor = editorDocument->processor()) {
            if (const auto parser = processor->parser())
                editorsProjectPart = parser->projectPart();
        }
    }

    const QList<CppTools::ProjectInfo> projectInfos = modelManager->projectInfos();
    report.writeProjectInfos(projectInfos);
    // Cleared for the same reason as in onSnapshotSelected(): if the same row became current
    // again, no signal would come and the tabs would keep the old part.
    m_projectPartsView->selectionModel()->clear();
    m_projectPartsModel->load(projectInfos, editorsProjectPart);
    m_projectPartsView->resizeColumns();
    QModelIndex partIndex = m_proxyProjectPartsModel->index(0,
                                                            ProjectPartsModel::PartFilePathColumn);
    // The filter is not reset here, so the proxy can be empty even though there are parts. Nothing
    // is selected then, and the tabs stay cleared.
    if (partIndex.isValid()) {
        if (selectEditorRelevant && editorsProjectPart) {
            const QModelIndex editorPartIndex = m_proxyProjectPartsModel->mapFromSource(
                m_projectPartsModel->currentEditorPartIndex());
            // Invalid when the filter hides the editor's part; the first visible row is kept in
            // that case.
            if (editorPartIndex.isValid())
                partIndex = editorPartIndex;
        }
        m_projectPartsView->selectIndex(partIndex);
    }

    // Working copy
    const CppTools::WorkingCopy workingCopy = modelManager->workingCopy();
    report.writeWorkingCopy(workingCopy);
    m_workingCopyView->selectionModel()->clear();
    m_workingCopyModel->load(workingCopy);
    m_workingCopyView->resizeColumns();
    if (workingCopy.size() > 0) {
        QModelIndex index = m_proxyWorkingCopyModel->index(0, WorkingCopyModel::FilePathColumn);
        // As with the parts, the current editor's file is preferred over the first row, but only
        // while the filter lets it through.
        if (selectEditorRelevant) {
            const QModelIndex editorIndex = m_proxyWorkingCopyModel->mapFromSource(
                m_workingCopyModel->indexOfFile(currentEditorFilePath()));
            if (editorIndex.isValid())
                index = editorIndex;
        }
        m_workingCopyView->selectIndex(index);
    }

    // Adds the header paths and macros merged over the whole code model, which do not belong to a
    // single project part.
    report.writeMergedEntities(modelManager->headerPaths(), modelManager->definedMacros());
}

// Loads each tab from one document. Each model is loaded before its tab label is set, since the
// number in the label is the model's row count after loading.
void CppCodeModelInspectorDialog::showDocument(const Document::Ptr &document)
{
    // The lookup by path gives a null document when the snapshot does not contain the file; the
    // tabs then keep what they have.
    ORB_ASSERT(document, return);

    const QString fileName = document->fileName();
    const KeyValueModel::Table table = {
        {QString::fromLatin1("File Path"), QDir::toNativeSeparators(fileName)},
        {QString::fromLatin1("Last Modified"), InspectionReport::toString(document->lastModified())},
        {QString::fromLatin1("Revision"), InspectionReport::toString(document->revision())},
        {QString::fromLatin1("Editor Revision"),
         InspectionReport::toString(document->editorRevision())},
        {QString::fromLatin1("Check Mode"), InspectionReport::toString(document->checkMode())},
        {QString::fromLatin1("Tokenized"), InspectionReport::toString(document->isTokenized())},
        {QString::fromLatin1("Parsed"), InspectionReport::toString(document->isParsed())},
        {QString::fromLatin1("Project Parts"), InspectionReport::partsForFile(fileName)},
    };
    m_docGenericInfoModel->load(table);
    resizeColumns(m_form->docGeneralView);

    // Resolved includes are listed first and unresolved ones after them, and the number on the tab
    // covers both.
    m_docIncludesModel->load(document->resolvedIncludes() + document->unresolvedIncludes());
    resizeColumns(m_form->docIncludesView);
    m_form->docTab->setTabText(DocumentIncludesTab,
                               documentTabLabel(DocumentIncludesTab,
                                                m_docIncludesModel->rowCount()));

    m_docDiagnosticMessagesModel->load(document->diagnosticMessages());
    resizeColumns(m_form->docDiagnosticMessagesView);
    m_form->docTab->setTabText(DocumentDiagnosticsTab,
                               documentTabLabel(DocumentDiagnosticsTab,
                                                m_docDiagnosticMessagesModel->rowCount()));

    m_docMacrosModel->load(document->definedMacros());
    resizeColumns(m_form->docDefinedMacrosView);
    m_form->docTab->setTabText(DocumentDefinedMacrosTab,
                               documentTabLabel(DocumentDefinedMacrosTab,
                                                m_docMacrosModel->rowCount()));

    // This is the source text stored in the document, decoded from UTF-8, and not the file as it
    // is on disk.
    m_form->docPreprocessedSourceEdit->setPlainText(QString::fromUtf8(document->utf8Source()));

    m_docSymbolsModel->load(document);
    resizeColumns(m_form->docSymbolsView);

    m_docTokensModel->load(document->translationUnit());
    resizeColumns(m_form->docTokensView);
    m_form->docTab->setTabText(DocumentTokensTab,
                               documentTabLabel(DocumentTokensTab, m_docTokensModel->rowCount()));
}

// The counterpart of showDocument(): every tab that gets a number there gets its bare label back
// here. A new tab with a count has to be added to both.
void CppCodeModelInspectorDialog::clearDocumentTabs()
{
    m_docGenericInfoModel->clear();

    m_form->docTab->setTabText(DocumentIncludesTab, documentTabLabel(DocumentIncludesTab));
    m_docIncludesModel->clear();

    m_form->docTab->setTabText(DocumentDiagnosticsTab, documentTabLabel(DocumentDiagnosticsTab));
    m_docDiagnosticMessagesModel->clear();

    m_form->docTab->setTabText(DocumentDefinedMacrosTab,
                               documentTabLabel(DocumentDefinedMacrosTab));
    m_docMacrosModel->clear();

    m_form->docPreprocessedSourceEdit->clear();

    m_docSymbolsModel->clear();

    m_form->docTab->setTabText(DocumentTokensTab, documentTabLabel(DocumentTokensTab));
    m_docTokensModel->clear();
}

void CppCodeModelInspectorDialog::showProjectPart(const ProjectPart::Ptr &part)
{
    ORB_ASSERT(part, return);

    // These stay for a part without a project and for one whose project has been closed;
    // liveProject() returns null for both.
    QString projectName = QLatin1String("<None>");
    QString projectFilePath = QLatin1String("<None>");
    if (ProjectExplorer::Project *project = liveProject(part)) {
        projectName = project->displayName();
        projectFilePath = project->projectFilePath().toUserOutput();
    }
    KeyValueModel::Table table = {
        {QString::fromLatin1("Project Part Name"), part->displayName},
        {QString::fromLatin1("Project Part File"), QDir::toNativeSeparators(part->projectFile)},
        {QString::fromLatin1("Project Name"), projectName},
        {QString::fromLatin1("Project File"), projectFilePath},
        {QString::fromLatin1("Language Version"),
         InspectionReport::toString(part->languageVersion)},
        {QString::fromLatin1("Language Extensions"),
         InspectionReport::toString(part->languageExtensions)},
        {QString::fromLatin1("Qt Version"), InspectionReport::toString(part->qtVersion)},
    };
    // The table has 7 rows, and an 8th only when the part names a config file.
    if (!part->projectConfigFile.isEmpty())
        table.append({QString::fromLatin1("Project Config File"), part->projectConfigFile});
    m_partGenericInfoModel->load(table);
    // Only the key column is fitted; the values take the rest of the width.
    m_form->partGeneralView->resizeColumnToContents(KeyValueModel::KeyColumn);

    m_form->partProjectFilesEdit->setPlainText(InspectionReport::toString(part->files));
    m_form->projectPartTab->setTabText(ProjectPartFilesTab,
                                       projectPartTabLabel(ProjectPartFilesTab,
                                                           part->files.size()));

    m_form->partToolchainDefinesEdit->setPlainText(QString::fromUtf8(part->toolchainDefines));
    m_form->partProjectDefinesEdit->setPlainText(QString::fromUtf8(part->projectDefines));
    // Both edits share one tab, so their definitions are added up: 300 from the toolchain and 12
    // from the project give "(312)".
    m_form->projectPartTab->setTabText(
        ProjectPartDefinesTab,
        projectPartTabLabel(ProjectPartDefinesTab, defineLineCount(part->toolchainDefines)
                                                       + defineLineCount(part->projectDefines)));

    m_form->partHeaderPathsEdit->setPlainText(InspectionReport::toString(part->headerPaths));
    m_form->projectPartTab->setTabText(ProjectPartHeaderPathsTab,
                                       projectPartTabLabel(ProjectPartHeaderPathsTab,
                                                           part->headerPaths.size()));

    m_form->partPrecompiledHeadersEdit->setPlainText(
        InspectionReport::toString(part->precompiledHeaders));
    m_form->projectPartTab->setTabText(ProjectPartPrecompiledHeadersTab,
                                       projectPartTabLabel(ProjectPartPrecompiledHeadersTab,
                                                           part->precompiledHeaders.size()));
}

// The counterpart of showProjectPart(), run when no part is current. The tabs that carry a number
// there go back to their plain labels, so an old count does not stay next to an empty edit.
void CppCodeModelInspectorDialog::clearProjectPartTabs()
{
    m_partGenericInfoModel->clear();

    m_form->partProjectFilesEdit->clear();
    m_form->projectPartTab->setTabText(ProjectPartFilesTab,
                                       projectPartTabLabel(ProjectPartFilesTab));

    m_form->partToolchainDefinesEdit->clear();
    m_form->partProjectDefinesEdit->clear();
    m_form->projectPartTab->setTabText(ProjectPartDefinesTab,
                                       projectPartTabLabel(ProjectPartDefinesTab));

    m_form->partHeaderPathsEdit->clear();
    m_form->projectPartTab->setTabText(ProjectPartHeaderPathsTab,
                                       projectPartTabLabel(ProjectPartHeaderPathsTab));

    m_form->partPrecompiledHeadersEdit->clear();
    m_form->projectPartTab->setTabText(ProjectPartPrecompiledHeadersTab,
                                       projectPartTabLabel(ProjectPartPrecompiledHeadersTab));
}

} // namespace CppEditor::Internal
