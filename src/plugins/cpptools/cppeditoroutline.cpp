/*
 * Keeps a combo box with the symbol tree of an editor's document in step with the text and the
 * cursor. update() and updateIndex() start single-shot timers; when these fire, updateNow()
 * rebuilds the model and updateIndexNow() selects the symbol at the cursor. Both wait until the
 * parsed document has the editor's revision, as lines and columns of an older parse would not fit
 * the text. Indexes come in two kinds: m_model holds the source rows, m_proxyModel the possibly
 * sorted ones the combo box shows, so they are mapped on the way in and out.
 */
#include "cppeditoroutline.h"

#include "cppmodelmanager.h"
#include "cpptoolsreuse.h"
#include "cpptoolssettings.h"
#include "overviewproxymodel.h"

#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <cplusplus/overviewmodel.h>
#include <cplusplus/symbol.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/itemviews.h>

#include <QAction>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>

namespace CppTools {

namespace {

// Starting a running timer begins the interval again, so a burst of calls leads to one update, 500
// ms after the last.
const int updateIntervalMs = 500;

QTimer *newUpdateTimer(QObject *parent, const char *objectName)
{
    auto timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(objectName));
    timer->setSingleShot(true);
    timer->setInterval(updateIntervalMs);
    return timer;
}

bool storedSorting()
{
    const CppToolsSettings *settings = CppToolsSettings::instance();
    // Without a settings object the outline is unsorted.
    return settings && settings->sortedEditorDocumentOutline();
}

} // namespace

CppEditorOutline::CppEditorOutline(TextEditor::TextEditorWidget *editorWidget)
    : QObject(editorWidget)
    , m_editorWidget(editorWidget)
    , m_combo(new Utils::TreeViewComboBox)
    , m_model(new CPlusPlus::OverviewModel(this))
    , m_proxyModel(new Internal::OverviewProxyModel(m_model, this))
{
    // Column -1 gives the proxy the order of the source model back; isSorted() relies on 0 and -1
    // being the only columns used.
    const bool sorted = storedSorting();
    if (sorted)
        m_proxyModel->sort(0, Qt::AscendingOrder);
    else
        m_proxyModel->sort(-1, Qt::AscendingOrder);
    m_proxyModel->setDynamicSortFilter(true);
    m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);

    m_combo->setModel(m_proxyModel);
    m_combo->setMinimumContentsLength(22);
    QSizePolicy policy = m_combo->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    m_combo->setSizePolicy(policy);
    m_combo->setMaxVisibleItems(40);
    m_combo->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_sortAction = new QAction(tr("Sort Alphabetically"), m_combo);
    m_sortAction->setCheckable(true);
    // Set before the connection below, so the initial state is not written back to the settings.
    m_sortAction->setChecked(isSorted());
    // Only stores the choice; the proxy gets its new order through setSorted().
    connect(m_sortAction, &QAction::toggled, this, [](bool sort) {
        if (CppToolsSettings *settings = CppToolsSettings::instance())
            settings->setSortedEditorDocumentOutline(sort);
    });
    m_combo->addAction(m_sortAction);

    connect(m_combo, QOverload<int>::of(&QComboBox::activated),
            this, &CppEditorOutline::gotoSymbolInEditor);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &CppEditorOutline::updateToolTip);

    m_updateTimer = newUpdateTimer(this, "CppEditorOutline::m_updateTimer");
    connect(m_updateTimer, &QTimer::timeout, this, &CppEditorOutline::updateNow);
    m_updateIndexTimer = newUpdateTimer(this, "CppEditorOutline::m_updateIndexTimer");
    connect(m_updateIndexTimer, &QTimer::timeout, this, &CppEditorOutline::updateIndexNow);
}

CppEditorOutline::~CppEditorOutline()
{
    // Nobody took the combo box.
    if (m_combo && !m_combo->parent())
        delete m_combo.data();
}

QWidget *CppEditorOutline::widget() const
{
    // Has no parent until the caller places it. From then on its parent deletes it, otherwise the
    // destructor here does.
    return m_combo;
}

CPlusPlus::OverviewModel *CppEditorOutline::model() const
{
    return m_model;
}

bool CppEditorOutline::isSorted() const
{
    return m_proxyModel->sortColumn() == 0;
}

void CppEditorOutline::update()
{
    m_updateTimer->start();
}

void CppEditorOutline::updateIndex()
{
    m_updateIndexTimer->start();
}

void CppEditorOutline::setSorted(bool sort)
{
    if (sort == isSorted())
        return;
    if (sort)
        m_proxyModel->sort(0, Qt::AscendingOrder);
    else
        m_proxyModel->sort(-1, Qt::AscendingOrder);
    {
        // The check mark only follows the order here; without the blocker, toggled would store the
        // setting again.
        const QSignalBlocker blocker(m_sortAction);
        m_sortAction->setChecked(isSorted());
    }
    // Selects the cursor's symbol anew in the reordered rows.
    updateIndexNow();
}

bool CppEditorOutline::isParseCurrent(unsigned editorRevision) const
{
    return editorRevision == unsigned(m_editorWidget->document()->revision());
}

void CppEditorOutline::updateNow()
{
    const TextEditor::TextDocument *textDocument = m_editorWidget->textDocument();
    if (!textDocument)
        return;
    const CPlusPlus::Document::Ptr document
            = CppModelManager::instance()->snapshot().document(textDocument->filePath());
    // No retry here: a file missing from the snapshot needs another update() call.
    if (!document)
        return;
    if (!isParseCurrent(document->editorRevision())) {
        // The parse lags behind the typing: look again after another interval, until the revisions
        // agree.
        m_updateTimer->start();
        return;
    }
    m_model->rebuild(document);
    // Fully expanded when next shown, not after every parse of a big file.
    m_combo->expandAllBeforeUse();
    // The rebuild replaced the rows, so the selection has to be found again at once.
    updateIndexNow();
}

void CppEditorOutline::updateIndexNow()
{
    const CPlusPlus::Document::Ptr document = m_model->document();
    if (!document)
        return;
    if (!isParseCurrent(document->editorRevision())) {
        m_updateIndexTimer->start();
        return;
    }
    // A pending run would only repeat the work done now.
    m_updateIndexTimer->stop();
    // Dropping the kept index makes modelIndex() compute it from the cursor and emit
    // modelIndexChanged.
    m_modelIndex = QModelIndex();
    const QModelIndex index = modelIndex();
    if (!index.isValid())
        return;
    // Moving the selection with the cursor is no choice of the user's. The blocker also silences
    // currentIndexChanged, hence the direct call of updateToolTip() afterwards.
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(m_proxyModel->mapFromSource(index));
    updateToolTip();
}

QModelIndex CppEditorOutline::modelIndex()
{
    // Kept until updateIndexNow() resets it. An invalid result is not kept in effect: the next
    // call computes and emits again.
    if (m_modelIndex.isValid())
        return m_modelIndex;
    int line = 0;
    int column = 0;
    m_editorWidget->convertPosition(m_editorWidget->position(), &line, &column);
    m_modelIndex = modelIndexForPosition(line, column);
    emit modelIndexChanged(m_modelIndex);
    return m_modelIndex;
}

// The deepest symbol that starts at or before the cursor, the last such
// sibling at each level; several declarators share a line, so the column
// counts there. A cursor in the lead of a line, before the line's first
// symbol, still takes that symbol, unless the parent starts on the same line.
// Rows without a symbol never end the walk.
QModelIndex CppEditorOutline::modelIndexForPosition(int line, int column,
                                                    const QModelIndex &root) const
{
    const CPlusPlus::Symbol *parent = m_model->symbolFromIndex(root);
    const bool leadCounts = !parent || parent->line() < unsigned(line);
    // Symbol columns count from 1, the cursor's from 0.
    const unsigned cursorColumn = unsigned(column) + 1;
    QModelIndex candidate = root;
    bool candidateOnLine = false;
    const int rowCount = m_model->rowCount(root);
    for (int row = 0; row < rowCount; ++row) {
        const QModelIndex index = m_model->index(row, 0, root);
        const CPlusPlus::Symbol *symbol = m_model->symbolFromIndex(index);
        // Stopping at the first later symbol needs siblings in line order, which is why the walk
        // uses m_model and not the proxy, whose rows may be sorted by name.
        if (symbol && symbol->line() > unsigned(line))
            break;
        // Take symbols at columns 5 and 8 of the cursor's line. A cursor at 6 counts as 7: the
        // first symbol becomes the candidate and the second ends the loop. A cursor at 0 counts as
        // 1, before both, and takes the first if the lead counts.
        if (symbol && symbol->line() == unsigned(line) && symbol->column() > cursorColumn) {
            if (leadCounts && !candidateOnLine)
                candidate = index;
            break;
        }
        candidate = index;
        candidateOnLine = symbol && symbol->line() == unsigned(line);
    }
    // Goes down one level with each call and ends when no child qualifies, so root itself is the
    // answer.
    if (candidate != root)
        return modelIndexForPosition(line, column, candidate);
    return candidate;
}

void CppEditorOutline::updateToolTip()
{
    // Names come from the file: "V<b>" must not turn into markup.
    m_combo->setToolTip(Qt::convertFromPlainText(m_combo->currentText()));
}

void CppEditorOutline::gotoSymbolInEditor()
{
    // The view shows proxy rows, so its index must be mapped back before m_model can name the
    // symbol.
    const QModelIndex proxyIndex = m_combo->view()->currentIndex();
    CPlusPlus::Symbol *symbol = m_model->symbolFromIndex(m_proxyModel->mapToSource(proxyIndex));
    if (!symbol)
        return;
    const TextEditor::TextEditorWidget::Link link = linkToSymbol(symbol);
    if (link.fileName.isEmpty())
        return;
    Core::EditorManager::cutForwardNavigationHistory();
    // Recorded before the jump, so that going back leads to where the cursor was.
    Core::EditorManager::addCurrentPositionToNavigationHistory();
    m_editorWidget->gotoLine(link.line, link.column, true);
    emit m_editorWidget->activateEditor();
}

} // namespace CppTools
