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

const int topLeftAlignment = int(Qt::AlignTop | Qt::AlignLeft);

QVariant horizontalHeader(const char *const titles[], int count, int section,
                          Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= count)
        return QVariant();
    return QString::fromLatin1(titles[section]);
}

template <typename Item>
void sortByLine(QList<Item> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.line() < b.line();
    });
}

// Walks the scopes in pre-order and counts them until it meets the target;
// the global namespace counts 0.
class DepthFinder : public CPlusPlus::SymbolVisitor
{
public:
    explicit DepthFinder(CPlusPlus::Symbol *target) : m_target(target) {}

    int operator()(CPlusPlus::Symbol *root)
    {
        CPlusPlus::Symbol::visitSymbol(root, this);
        return m_foundDepth;
    }

    bool preVisit(CPlusPlus::Symbol *symbol) override
    {
        if (m_stop || !symbol->isScope())
            return false;
        ++m_depth;
        if (symbol == m_target) {
            m_foundDepth = m_depth;
            m_stop = true;
        }
        return true;
    }

private:
    CPlusPlus::Symbol *m_target;
    int m_depth = -1;
    int m_foundDepth = -1;
    bool m_stop = false;
};

} // namespace

// SnapshotModel

SnapshotModel::SnapshotModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SnapshotModel::setGlobalSnapshot(const CPlusPlus::Snapshot &snapshot)
{
    m_globalSnapshot = snapshot;
}

void SnapshotModel::load(const CPlusPlus::Snapshot &snapshot)
{
    emit layoutAboutToBeChanged();
    m_documents = InspectionReport::snapshotToList(snapshot);
    emit layoutChanged();
}

QModelIndex SnapshotModel::indexOfDocument(const QString &filePath) const
{
    for (int row = 0; row < m_documents.size(); ++row) {
        if (m_documents.at(row)->fileName() == filePath)
            return index(row, FilePathColumn);
    }
    return QModelIndex();
}

int SnapshotModel::rowCount(const QModelIndex &) const
{
    return m_documents.size();
}

int SnapshotModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant SnapshotModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_documents.size())
        return QVariant();
    const Document::Ptr document = m_documents.at(index.row());
    switch (index.column()) {
    case SymbolCountColumn:
        return document->control() ? document->control()->symbolCount() : 0;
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
    : QAbstractListModel(parent)
{
}

void IncludesModel::load(const QList<Document::Include> &includes)
{
    emit layoutAboutToBeChanged();
    m_includes = includes;
    sortByLine(m_includes);
    emit layoutChanged();
}

void IncludesModel::clear()
{
    emit layoutAboutToBeChanged();
    m_includes.clear();
    emit layoutChanged();
}

int IncludesModel::rowCount(const QModelIndex &) const
{
    return m_includes.size();
}

int IncludesModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant IncludesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_includes.size()
            || index.column() < 0 || index.column() >= ColumnCount) {
        return QVariant();
    }
    const Document::Include &include = m_includes.at(index.row());
    const bool resolved = !include.resolvedFileName().isEmpty();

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
    : QAbstractListModel(parent)
{
}

void DiagnosticMessagesModel::load(const QList<Document::DiagnosticMessage> &messages)
{
    emit layoutAboutToBeChanged();
    m_messages = messages;
    sortByLine(m_messages);
    emit layoutChanged();
}

void DiagnosticMessagesModel::clear()
{
    emit layoutAboutToBeChanged();
    m_messages.clear();
    emit layoutChanged();
}

int DiagnosticMessagesModel::rowCount(const QModelIndex &) const
{
    return m_messages.size();
}

int DiagnosticMessagesModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant DiagnosticMessagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size()
            || index.column() < 0 || index.column() >= ColumnCount) {
        return QVariant();
    }
    const Document::DiagnosticMessage &message = m_messages.at(index.row());

    if (role == Qt::ForegroundRole) {
        static const QBrush warningBrush(QColor(237, 145, 33));
        static const QBrush errorBrush(QColor(205, 38, 38));
        static const QBrush fatalBrush(QColor(139, 0, 0));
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
    : QAbstractListModel(parent)
{
}

void MacrosModel::load(const QList<CPlusPlus::Macro> &macros)
{
    emit layoutAboutToBeChanged();
    m_macros = macros;
    emit layoutChanged();
}

void MacrosModel::clear()
{
    emit layoutAboutToBeChanged();
    m_macros.clear();
    emit layoutChanged();
}

int MacrosModel::rowCount(const QModelIndex &) const
{
    return m_macros.size();
}

int MacrosModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant MacrosModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_macros.size()
            || index.column() < 0 || index.column() >= ColumnCount) {
        return QVariant();
    }
    const CPlusPlus::Macro &macro = m_macros.at(index.row());

    if (role == Qt::TextAlignmentRole)
        return topLeftAlignment;
    if (role == Qt::DisplayRole && index.column() == LineNumberColumn)
        return macro.line();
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

void SymbolsModel::load(const Document::Ptr &document)
{
    ORB_ASSERT(document, ;);
    emit layoutAboutToBeChanged();
    m_document = document;
    emit layoutChanged();
}

void SymbolsModel::clear()
{
    emit layoutAboutToBeChanged();
    m_document.clear();
    emit layoutChanged();
}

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
        scope = parentSymbol->asScope();
    }
    if (!scope || row >= scope->memberCount())
        return QModelIndex();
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
    : QAbstractListModel(parent)
{
}

void TokensModel::load(CPlusPlus::TranslationUnit *translationUnit)
{
    if (!translationUnit)
        return;

    emit layoutAboutToBeChanged();
    m_tokenRows.clear();
    const unsigned count = translationUnit->tokenCount();
    m_tokenRows.reserve(int(count));
    for (unsigned i = 0; i < count; ++i) {
        TokenRow row;
        row.token = translationUnit->tokenAt(i);
        int line = 0;
        int column = 0;
        translationUnit->getPosition(row.token.utf16Start, &line, &column);
        row.line = unsigned(line);
        row.column = unsigned(column);
        m_tokenRows.append(row);
    }
    emit layoutChanged();
}

void TokensModel::clear()
{
    emit layoutAboutToBeChanged();
    m_tokenRows.clear();
    emit layoutChanged();
}

int TokensModel::rowCount(const QModelIndex &) const
{
    return m_tokenRows.size();
}

int TokensModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant TokensModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tokenRows.size()
            || index.column() < 0 || index.column() >= ColumnCount) {
        return QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return topLeftAlignment;
    if (role != Qt::DisplayRole)
        return QVariant();

    const TokenRow &row = m_tokenRows.at(index.row());
    const CPlusPlus::Token &token = row.token;
    switch (index.column()) {
    case SpelledColumn:
        return QString::fromUtf8(token.spell());
    case KindColumn:
        return InspectionReport::toString(CPlusPlus::Kind(token.kind));
    case IndexColumn:
        return index.row();
    case OffsetColumn:
        return token.byteStart;
    case LineColumnNumberColumn:
        return QString::fromLatin1("%1:%2").arg(row.line).arg(row.column);
    case BytesAndCodepointsColumn:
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
    : QAbstractListModel(parent)
{
}

void ProjectPartsModel::load(const QList<CppTools::ProjectInfo> &projectInfos,
                             const CppTools::ProjectPart::Ptr &currentEditorsProjectPart)
{
    emit layoutAboutToBeChanged();
    m_projectPartsList.clear();
    m_currentEditorsProjectPartIndex = -1;
    for (const CppTools::ProjectInfo &info : projectInfos) {
        for (const CppTools::ProjectPart::Ptr &part : info.projectParts()) {
            if (m_projectPartsList.contains(part))
                continue;
            m_projectPartsList.append(part);
            if (part == currentEditorsProjectPart)
                m_currentEditorsProjectPartIndex = m_projectPartsList.size() - 1;
        }
    }
    emit layoutChanged();
}

QModelIndex ProjectPartsModel::currentEditorPartIndex() const
{
    if (m_currentEditorsProjectPartIndex < 0)
        return QModelIndex();
    return index(m_currentEditorsProjectPartIndex, PartFilePathColumn);
}

CppTools::ProjectPart::Ptr ProjectPartsModel::projectPartById(const QString &projectPartId) const
{
    for (const CppTools::ProjectPart::Ptr &part : m_projectPartsList) {
        if (part->id() == projectPartId)
            return part;
    }
    return CppTools::ProjectPart::Ptr();
}

int ProjectPartsModel::rowCount(const QModelIndex &) const
{
    return m_projectPartsList.size();
}

int ProjectPartsModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ProjectPartsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_projectPartsList.size()
            || index.column() < 0 || index.column() >= ColumnCount) {
        return QVariant();
    }
    const CppTools::ProjectPart::Ptr &part = m_projectPartsList.at(index.row());
    if (role == Qt::UserRole)
        return part->id();
    if (role != Qt::DisplayRole)
        return QVariant();
    if (index.column() == PartNameColumn)
        return part->displayName;
    return QDir::toNativeSeparators(part->projectFile);
}

QVariant ProjectPartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Name", "Project File Path"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

// WorkingCopyModel

WorkingCopyModel::WorkingCopyModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void WorkingCopyModel::load(const CppTools::WorkingCopy &workingCopy)
{
    emit layoutAboutToBeChanged();
    m_workingCopyList.clear();
    const CppTools::WorkingCopy::Table &elements = workingCopy.elements();
    for (auto it = elements.cbegin(), end = elements.cend(); it != end; ++it)
        m_workingCopyList.append({it.key().toString(), it.value().first, it.value().second});
    emit layoutChanged();
}

QModelIndex WorkingCopyModel::indexOfFile(const QString &filePath) const
{
    for (int row = 0; row < m_workingCopyList.size(); ++row) {
        if (m_workingCopyList.at(row).filePath == filePath)
            return index(row, FilePathColumn);
    }
    return QModelIndex();
}

int WorkingCopyModel::rowCount(const QModelIndex &) const
{
    return m_workingCopyList.size();
}

int WorkingCopyModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant WorkingCopyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_workingCopyList.size()
            || index.column() < 0 || index.column() >= ColumnCount) {
        return QVariant();
    }
    const WorkingCopyRow &row = m_workingCopyList.at(index.row());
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
    : QAbstractListModel(parent)
{
}

void KeyValueModel::load(const Table &table)
{
    emit layoutAboutToBeChanged();
    m_table = table;
    emit layoutChanged();
}

void KeyValueModel::clear()
{
    emit layoutAboutToBeChanged();
    m_table.clear();
    emit layoutChanged();
}

int KeyValueModel::rowCount(const QModelIndex &) const
{
    return m_table.size();
}

int KeyValueModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant KeyValueModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_table.size())
        return QVariant();
    const QPair<QString, QString> &entry = m_table.at(index.row());
    switch (index.column()) {
    case KeyColumn:
        return entry.first;
    case ValueColumn:
        return entry.second;
    }
    return QVariant();
}

QVariant KeyValueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Key", "Value"};
    return horizontalHeader(titles, ColumnCount, section, orientation, role);
}

} // namespace CppEditor::Internal
