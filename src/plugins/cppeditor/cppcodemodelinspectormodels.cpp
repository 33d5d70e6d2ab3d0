/*
 * Turns code model contents into Qt item models that views can show. In the list models, load()
 * builds the complete row list and hands it to setRows(), while data() later fetches one row
 * through rowAt() and formats the requested cell on demand. The symbol model is a tree instead: it
 * copies nothing, walks the scopes of the document it holds, and puts raw symbol pointers into its
 * indexes, so those indexes must be dropped before the document is replaced. The snapshot model
 * also compares its rows with a separately set global snapshot.
 */
#include "cppcodemodelinspectormodels.h"

#include <cplusplus/control.h>
#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cplusplus/translationunit.h>
#include <cpptools/inspectionreport.h>
#include <cpptools/workingcopy.h>
#include <utils/orbassert.h>

#include <QBrush>
#include <QColor>
#include <QDir>

#include <algorithm>

using CPlusPlus::Document;
using CppTools::InspectionReport;

namespace CppEditor::Internal {

namespace {

// Kept as an int, the form in which item views read Qt::TextAlignmentRole out of a QVariant.
const int topLeftAlignment = int(Qt::AlignTop | Qt::AlignLeft);

// Shared by the headerData() methods. The titles must stand in the order of the model's column
// enum and number at least count, since the array's real length is not known here.
QVariant horizontalHeader(const char *const titles[], int count, int section,
                          Qt::Orientation orientation, int role)
{
    // With a count of 3, sections 0 to 2 get a title; other sections, vertical headers and other
    // roles get an empty QVariant, which leaves the view to its defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= count)
        return QVariant();
    return QString::fromLatin1(titles[section]);
}

// Takes the list by value, so the sort works on a copy and the caller's list keeps its order. Item
// needs a line() method.
template <typename Item>
QList<Item> sortedByLine(QList<Item> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.line() < b.line();
    });
    return items;
}

// Walks the scopes in pre-order and counts them until it meets the target;
// the global namespace counts 0.
class DepthFinder : public CPlusPlus::SymbolVisitor
{
public:
    // An instance serves one search only, because the counter and the stop flag are not reset
    // between calls.
    explicit DepthFinder(CPlusPlus::Symbol *target) : m_target(target) {}

    // Returns -1 if the walk from root never meets the target.
    int operator()(CPlusPlus::Symbol *root)
    {
        CPlusPlus::Symbol::visitSymbol(root, this);
        return m_foundDepth;
    }

    // The return value tells the visitor whether to descend into the symbol. Refusing symbols that
    // are not scopes keeps them out of the count, and once the target is found the remaining
    // symbols are refused too.
    bool preVisit(CPlusPlus::Symbol *symbol) override
    {
        if (m_stop || !symbol->isScope())
            return false;
        // Counts scopes entered, not nesting levels. If the global namespace holds A and then C,
        // and A holds B, the numbers are global 0, A 1, B 2, C 3.
        ++m_depth;
        if (symbol == m_target) {
            m_foundDepth = m_depth;
            m_stop = true;
        }
        return true;
    }

private:
    CPlusPlus::Symbol *m_target;
    // Starts one below zero so that the first scope entered gets 0.
    int m_depth = -1;
    // Kept apart from m_depth so that -1 can still mean "not found" after scopes have been
    // counted.
    int m_foundDepth = -1;
    bool m_stop = false;
};

} // namespace

// SnapshotModel

SnapshotModel::SnapshotModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Only stores the reference data for the Shared column and emits no signal. Call it before load(),
// so that the new rows are compared with the right snapshot from their first painting on.
void SnapshotModel::setGlobalSnapshot(const CPlusPlus::Snapshot &snapshot)
{
    m_globalSnapshot = snapshot;
}

void SnapshotModel::load(const CPlusPlus::Snapshot &snapshot)
{
    setRows(InspectionReport::snapshotToList(snapshot));
}

// Linear search by exact file name; yields an invalid index if there is no match. The index
// belongs to this model, so a view that shows it through a proxy model needs it mapped first.
QModelIndex SnapshotModel::indexOfDocument(const QString &filePath) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->fileName() == filePath)
            return index(row, FilePathColumn);
    }
    return QModelIndex();
}

int SnapshotModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant SnapshotModel::data(const QModelIndex &index, int role) const
{
    const Document::Ptr *row = rowAt(index);
    // rowAt() gives a null pointer when the index has no row, so the pointer is tested before it
    // is dereferenced. The other list models follow the same pattern.
    if (role != Qt::DisplayRole || !row)
        return QVariant();
    const Document::Ptr &document = *row;
    switch (index.column()) {
    case SymbolCountColumn:
        // A document can be without a control object; it then counts as having 0 symbols.
        return document->control() ? document->control()->symbolCount() : 0;
    // A document is shared if the global snapshot has one under the same file name and both
    // fingerprints are equal. A file missing there, or present with a different fingerprint, shows
    // as not shared.
    case SharedColumn: {
        const Document::Ptr global = m_globalSnapshot.document(document->fileName());
        return InspectionReport::toString(global
                                          && global->fingerprint() == document->fingerprint());
    }
    case FilePathColumn:
        return QDir::toNativeSeparators(document->fileName());
    }
    return QVariant();
}

QVariant SnapshotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Symbols", "Shared", "File Path"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// IncludesModel

IncludesModel::IncludesModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Sorted here because the rows are shown in the order in which they are stored.
void IncludesModel::load(const QList<Document::Include> &includes)
{
    setRows(sortedByLine(includes));
}

void IncludesModel::clear()
{
    setRows({});
}

int IncludesModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant IncludesModel::data(const QModelIndex &index, int role) const
{
    const Document::Include *row = rowAt(index);
    if (!row)
        return QVariant();
    const Document::Include &include = *row;
    // An include counts as resolved once a file name was found for it; both the colour and the
    // Resolved column rest on this one test.
    const bool resolved = !include.resolvedFileName().isEmpty();

    // Answered before the column is looked at, so the whole row takes the colour: green if
    // resolved, red if not. The static brushes are built once, on first use, as views ask for this
    // role on every repaint.
    if (role == Qt::ForegroundRole) {
        static const QBrush greenBrush(QColor(0, 139, 69));
        static const QBrush redBrush(QColor(205, 38, 38));
        return resolved ? greenBrush : redBrush;
    }
    if (role != Qt::DisplayRole)
        return QVariant();

    switch (index.column()) {
    case ResolvedOrNotColumn:
        return InspectionReport::toString(resolved);
    case LineNumberColumn:
        return include.line();
    // Shows the include as written in the report's format, then the file it led to. For an
    // unresolved include nothing follows the arrow.
    case FilePathsColumn:
        return InspectionReport::toString(include) + QLatin1String(" --> ")
                + QDir::toNativeSeparators(include.resolvedFileName());
    }
    return QVariant();
}

QVariant IncludesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Resolved", "Line", "File Paths"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// DiagnosticMessagesModel

DiagnosticMessagesModel::DiagnosticMessagesModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Messages on the same line stay in the order in which they were reported, thanks to the stable
// sort.
void DiagnosticMessagesModel::load(const QList<Document::DiagnosticMessage> &messages)
{
    setRows(sortedByLine(messages));
}

void DiagnosticMessagesModel::clear()
{
    setRows({});
}

int DiagnosticMessagesModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant DiagnosticMessagesModel::data(const QModelIndex &index, int role) const
{
    const Document::DiagnosticMessage *row = rowAt(index);
    if (!row)
        return QVariant();
    const Document::DiagnosticMessage &message = *row;

    if (role == Qt::ForegroundRole) {
        static const QBrush warningBrush(QColor(237, 145, 33));
        static const QBrush errorBrush(QColor(205, 38, 38));
        static const QBrush fatalBrush(QColor(139, 0, 0));
        // Colours the whole row by severity. A level outside these three falls through to the
        // empty QVariant below, and the view uses its normal text colour.
        switch (message.level()) {
        case Document::DiagnosticMessage::Warning:
            return warningBrush;
        case Document::DiagnosticMessage::Error:
            return errorBrush;
        case Document::DiagnosticMessage::Fatal:
            return fatalBrush;
        }
        return QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();

    switch (index.column()) {
    case LevelColumn:
        // The cast to the enum selects the toString() overload for levels, which gives a name
        // instead of a number.
        return InspectionReport::toString(
                    Document::DiagnosticMessage::Level(message.level()));
    case LineColumnNumberColumn:
        return QString::number(message.line()) + QLatin1Char(':')
                + QString::number(message.column());
    case MessageColumn:
        return message.text();
    }
    return QVariant();
}

QVariant DiagnosticMessagesModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    static const char *const titles[] = {"Level", "Line:Column", "Message"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// MacrosModel

MacrosModel::MacrosModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Unlike includes and messages, macros are not sorted; they keep the order of the given list.
void MacrosModel::load(const QList<CPlusPlus::Macro> &macros)
{
    setRows(macros);
}

void MacrosModel::clear()
{
    setRows({});
}

int MacrosModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant MacrosModel::data(const QModelIndex &index, int role) const
{
    const CPlusPlus::Macro *row = rowAt(index);
    if (!row)
        return QVariant();
    const CPlusPlus::Macro &macro = *row;

    // A macro's text can span several lines; aligning to the top keeps its line number level with
    // the first of them.
    if (role == Qt::TextAlignmentRole)
        return topLeftAlignment;
    if (role == Qt::DisplayRole && index.column() == LineNumberColumn)
        return macro.line();
    // The tooltip repeats the text so that a macro too long for its cell can still be read in
    // full.
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && index.column() == MacroColumn)
        return macro.toString();
    return QVariant();
}

QVariant MacrosModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Line", "Macro"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// SymbolsModel

SymbolsModel::SymbolsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

// The fallback action of the assertion is an empty statement, not a return. A null document
// therefore still reaches setDocument(), which accepts it and leaves the model without rows, as
// clear() does.
void SymbolsModel::load(const Document::Ptr &document)
{
    ORB_ASSERT(document, ;);
    setDocument(document);
}

void SymbolsModel::clear()
{
    setDocument(Document::Ptr());
}

// The single place where m_document changes. The order matters: announce the change, drop the old
// indexes, swap the document, then announce the new layout.
void SymbolsModel::setDocument(const Document::Ptr &document)
{
    emit layoutAboutToBeChanged();
    // The indexes views keep (current, selected, expanded) point at symbols of
    // the held document, which may be freed with it.
    if (document != m_document) {
        // Each persistent index is replaced by an invalid one. This has to happen before the
        // assignment below, which may release the last reference to the old document and with it
        // the symbols. If the same document is set again, its symbols stay put and the views keep
        // their selection and expansion.
        const QModelIndexList kept = persistentIndexList();
        QModelIndexList dropped;
        dropped.reserve(kept.size());
        for (int i = 0; i < kept.size(); ++i)
            dropped.append(QModelIndex());
        changePersistentIndexList(kept, dropped);
    }
    m_document = document;
    emit layoutChanged();
}

// An invalid parent stands for the global namespace, whose members are the top-level rows. Below
// that, the parent's symbol supplies the members if it is a scope.
QModelIndex SymbolsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();

    const CPlusPlus::Scope *scope = nullptr;
    if (!parent.isValid()) {
        if (!m_document)
            return QModelIndex();
        scope = m_document->globalNamespace();
    } else {
        auto *parentSymbol = static_cast<CPlusPlus::Symbol *>(parent.internalPointer());
        if (!parentSymbol)
            return QModelIndex();
        // Gives null for a symbol that is not a scope, such as a plain variable; the check below
        // then refuses any child of it.
        scope = parentSymbol->asScope();
    }
    if (!scope || row >= scope->memberCount())
        return QModelIndex();
    // The index stores a raw pointer and owns nothing; the symbol lives as long as the document in
    // m_document.
    return createIndex(row, column, scope->memberAt(row));
}

QModelIndex SymbolsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !m_document)
        return QModelIndex();
    auto *symbol = static_cast<CPlusPlus::Symbol *>(child.internalPointer());
    if (!symbol)
        return QModelIndex();
    CPlusPlus::Scope *enclosingScope = symbol->enclosingScope();
    if (!enclosingScope)
        return QModelIndex();

    const int depth = DepthFinder(enclosingScope)(m_document->globalNamespace());
    if (depth < 0)
        return QModelIndex();
    return createIndex(depth, SymbolColumn, enclosingScope);
}

// Must agree with index(): both take the global namespace for an invalid parent and the scope's
// own members otherwise, so each row below this count has an index.
int SymbolsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid()) {
        if (!m_document || !m_document->globalNamespace())
            return 0;
        return m_document->globalNamespace()->memberCount();
    }
    auto *symbol = static_cast<CPlusPlus::Symbol *>(parent.internalPointer());
    if (!symbol)
        return 0;
    const CPlusPlus::Scope *scope = symbol->asScope();
    return scope ? scope->memberCount() : 0;
}

int SymbolsModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant SymbolsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    auto *symbol = static_cast<CPlusPlus::Symbol *>(index.internalPointer());
    if (!symbol)
        return QVariant();

    switch (index.column()) {
    case SymbolColumn: {
        const QString name = CPlusPlus::Overview().prettyName(symbol->name());
        if (!name.isEmpty())
            return name;
        // Blocks carry no name, so they get a label of their own to tell them from other unnamed
        // symbols.
        return symbol->isBlock() ? QStringLiteral("<block>") : QStringLiteral("<no name>");
    }
    case LineNumberColumn:
        return symbol->line();
    }
    return QVariant();
}

QVariant SymbolsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Symbol", "Line"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// TokensModel

TokensModel::TokensModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// The unit is used only during this call and its pointer is not kept. A null unit leaves the
// present rows untouched; clear() is the way to empty the model.
void TokensModel::load(CPlusPlus::TranslationUnit *translationUnit)
{
    if (!translationUnit)
        return;

    QList<TokenRow> rows;
    const unsigned count = translationUnit->tokenCount();
    rows.reserve(int(count));
    for (unsigned i = 0; i < count; ++i) {
        TokenRow row;
        row.token = translationUnit->tokenAt(i);
        // getPosition() writes through int pointers, while the row stores unsigned values, hence
        // the local variables. The position is worked out now because data() no longer has the
        // unit to ask.
        int line = 0;
        int column = 0;
        translationUnit->getPosition(row.token.utf16Start, &line, &column);
        row.line = unsigned(line);
        row.column = unsigned(column);
        rows.append(row);
    }
    setRows(rows);
}

void TokensModel::clear()
{
    setRows({});
}

int TokensModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant TokensModel::data(const QModelIndex &index, int role) const
{
    const TokenRow *tokenRow = rowAt(index);
    if (!tokenRow)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return topLeftAlignment;
    if (role != Qt::DisplayRole)
        return QVariant();

    const TokenRow &row = *tokenRow;
    const CPlusPlus::Token &token = row.token;
    switch (index.column()) {
    case SpelledColumn:
        return QString::fromUtf8(token.spell());
    case KindColumn:
        // The casts here and on the flags below give toString() the exact type it needs to pick
        // the right overload.
        return InspectionReport::toString(CPlusPlus::Kind(token.kind));
    case IndexColumn:
        // Rows are stored in token order, so the row number is also the token's index in the
        // translation unit.
        return index.row();
    case OffsetColumn:
        return token.byteStart;
    case LineColumnNumberColumn:
        return QString::fromLatin1("%1:%2").arg(row.line).arg(row.column);
    case BytesAndCodepointsColumn:
        // Bytes come first, then UTF-16 units. An identifier made of the single letter "ä" in
        // UTF-8 shows as "2/1".
        return QString::fromLatin1("%1/%2").arg(token.byteLength).arg(token.utf16Length);
    case GeneratedColumn:
        return InspectionReport::toString(bool(token.generatedByExpansion));
    case ExpandedColumn:
        return InspectionReport::toString(bool(token.fromExpansion));
    case WhiteSpaceColumn:
        return InspectionReport::toString(bool(token.precededBySpace));
    case NewlineColumn:
        return InspectionReport::toString(bool(token.atLineStart));
    }
    return QVariant();
}

QVariant TokensModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Spelled", "Kind", "Index", "Offset", "Line:Column",
                                         "Bytes/Codepoints", "Generated", "Expanded",
                                         "Whitespace", "Newline"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// ProjectPartsModel

ProjectPartsModel::ProjectPartsModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Flattens the parts of all projects into one list and remembers the row of the current editor's
// part. A part found in several infos is listed once: {A, B} and {B, C} give A, B, C, and if C is
// the current part its row is 2.
void ProjectPartsModel::load(const QList<CppTools::ProjectInfo> &projectInfos,
                             const CppTools::ProjectPart::Ptr &currentEditorsProjectPart)
{
    QList<CppTools::ProjectPart::Ptr> parts;
    // Stays -1 if the editor has no part or its part is in none of the projects;
    // currentEditorPartIndex() then returns an invalid index.
    int currentRow = -1;
    for (const CppTools::ProjectInfo &info : projectInfos) {
        for (const CppTools::ProjectPart::Ptr &part : info.projectParts()) {
            if (parts.contains(part))
                continue;
            parts.append(part);
            if (part == currentEditorsProjectPart)
                currentRow = parts.size() - 1;
        }
    }
    // Set on each load, so a row from an earlier list cannot survive into the new one.
    m_currentEditorsProjectPartIndex = currentRow;
    setRows(parts);
}

QModelIndex ProjectPartsModel::currentEditorPartIndex() const
{
    if (m_currentEditorsProjectPartIndex < 0)
        return QModelIndex();
    return index(m_currentEditorsProjectPartIndex, PartFilePathColumn);
}

// Counterpart of the Qt::UserRole value from data(): a selected row gives its id, and this turns
// the id back into the part. The first match wins, and an unknown id gives a null pointer, so
// callers have to check.
CppTools::ProjectPart::Ptr ProjectPartsModel::projectPartById(const QString &projectPartId) const
{
    for (const CppTools::ProjectPart::Ptr &part : m_rows) {
        if (part->id() == projectPartId)
            return part;
    }
    return CppTools::ProjectPart::Ptr();
}

int ProjectPartsModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ProjectPartsModel::data(const QModelIndex &index, int role) const
{
    const CppTools::ProjectPart::Ptr *row = rowAt(index);
    if (!row)
        return QVariant();
    const CppTools::ProjectPart::Ptr &part = *row;
    if (role == Qt::UserRole)
        return part->id();
    if (role != Qt::DisplayRole)
        return QVariant();
    if (index.column() == PartNameColumn)
        return part->displayName;
    // Reached for every column other than the name.
    return QDir::toNativeSeparators(part->projectFile);
}

QVariant ProjectPartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Name", "Project File Path"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// WorkingCopyModel

WorkingCopyModel::WorkingCopyModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Copies path, contents and revision of each element into a row. Rows follow the iteration order
// of the table and are not sorted here.
void WorkingCopyModel::load(const CppTools::WorkingCopy &workingCopy)
{
    QList<WorkingCopyRow> rows;
    const CppTools::WorkingCopy::Table &elements = workingCopy.elements();
    for (auto it = elements.cbegin(), end = elements.cend(); it != end; ++it)
        rows.append({it.key().toString(), it.value().first, it.value().second});
    setRows(rows);
}

// Compares with the path exactly as load() stored it, so a path spelled with other separators is
// not found.
QModelIndex WorkingCopyModel::indexOfFile(const QString &filePath) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).filePath == filePath)
            return index(row, FilePathColumn);
    }
    return QModelIndex();
}

int WorkingCopyModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant WorkingCopyModel::data(const QModelIndex &index, int role) const
{
    const WorkingCopyRow *entry = rowAt(index);
    if (!entry)
        return QVariant();
    const WorkingCopyRow &row = *entry;
    // Hands out the file's contents without giving them a column, so a selection can show the text
    // straight from its index.
    if (role == Qt::UserRole)
        return row.contents;
    if (role != Qt::DisplayRole)
        return QVariant();
    if (index.column() == RevisionColumn)
        return row.revision;
    return row.filePath;
}

QVariant WorkingCopyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Revision", "File Path"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// KeyValueModel

KeyValueModel::KeyValueModel(QObject *parent)
    : InspectorListModel(parent)
{
}

// Keeps the order of the given pairs, so the caller decides how the list reads. Repeated keys stay
// as separate rows.
void KeyValueModel::load(const Table &table)
{
    setRows(table);
}

void KeyValueModel::clear()
{
    setRows({});
}

int KeyValueModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant KeyValueModel::data(const QModelIndex &index, int role) const
{
    const QPair<QString, QString> *entry = rowAt(index);
    if (role != Qt::DisplayRole || !entry)
        return QVariant();
    // Any column but the key column shows the value.
    return index.column() == KeyColumn ? entry->first : entry->second;
}

QVariant KeyValueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Key", "Value"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

} // namespace CppEditor::Internal
