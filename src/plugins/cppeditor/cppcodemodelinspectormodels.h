/*
 * Supplies Qt views with rows of code-model data: one model per kind of thing shown, plus a tree
 * model for the symbols of a document. The flat models share a base template that stores the rows,
 * swaps them in setRows and finds them through rowAt; a subclass supplies the columns, the cell
 * values and the headers. Data flows one way, from a load call into the rows and from there to the
 * views.
 */
#pragma once

#include <cplusplus/document.h>
#include <cplusplus/macro.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/token.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpart.h>

#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace CPlusPlus { class TranslationUnit; }
namespace CppTools { class WorkingCopy; }

namespace CppEditor::Internal {

// The small table models behind the code-model inspector's views. Each
// copies what it is given and never touches the code model; loading
// replaces the rows inside a layout change so that views keep their state.

// The rows of a flat table.
template <typename Row>
class InspectorListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex & = QModelIndex()) const override { return m_rows.size(); }
    // Pure again, although the list model has a one-column version: a subclass has to state its
    // width, and rowAt checks columns against that answer.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override = 0;

protected:
    void setRows(const QList<Row> &rows)
    {
        emit layoutAboutToBeChanged();
        // The list is implicitly shared, so this copies no rows until one side is changed, and the
        // caller's list may go away afterwards.
        m_rows = rows;
        emit layoutChanged();
    }

    // Null outside the table.
    const Row *rowAt(const QModelIndex &index) const
    {
        // With three rows, row 2 is the last one that passes and row 3 gives null. The column
        // limit comes from the subclass through the virtual columnCount.
        if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()
                || index.column() < 0 || index.column() >= columnCount()) {
            return nullptr;
        }
        // Points into m_rows, so it is good until the next setRows; use it at once and don't keep
        // it.
        return &m_rows.at(index.row());
    }

    // Subclasses can reach this directly, but a change made past setRows sends no layout signals,
    // and attached views would go on showing the old rows.
    QList<Row> m_rows;
};

// Rows are shared pointers, so a listed document stays alive at least until the rows are replaced.
class SnapshotModel : public InspectorListModel<CPlusPlus::Document::Ptr>
{
    Q_OBJECT

public:
    // ColumnCount is not a column: standing last, it equals the number of real ones, here 3. A new
    // column goes in front of it, and moving one changes the section numbers that data and
    // headerData receive.
    enum Columns { SymbolCountColumn, SharedColumn, FilePathColumn, ColumnCount };

    explicit SnapshotModel(QObject *parent = nullptr);

    // The snapshot the "Shared" column compares with.
    void setGlobalSnapshot(const CPlusPlus::Snapshot &snapshot);
    void load(const CPlusPlus::Snapshot &snapshot);
    // Exact comparison of the document's file name; (row, file path column).
    QModelIndex indexOfDocument(const QString &filePath) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Kept by value: the comparison goes on using this state until setGlobalSnapshot is called
    // again, even when the code model has moved on.
    CPlusPlus::Snapshot m_globalSnapshot;
};

class IncludesModel : public InspectorListModel<CPlusPlus::Document::Include>
{
    Q_OBJECT

public:
    enum Columns { ResolvedOrNotColumn, LineNumberColumn, FilePathsColumn, ColumnCount };

    explicit IncludesModel(QObject *parent = nullptr);

    // Sorted by line.
    void load(const QList<CPlusPlus::Document::Include> &includes);
    void clear();

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

class DiagnosticMessagesModel : public InspectorListModel<CPlusPlus::Document::DiagnosticMessage>
{
    Q_OBJECT

public:
    enum Columns { LevelColumn, LineColumnNumberColumn, MessageColumn, ColumnCount };

    explicit DiagnosticMessagesModel(QObject *parent = nullptr);

    // Sorted by line.
    void load(const QList<CPlusPlus::Document::DiagnosticMessage> &messages);
    void clear();

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

class MacrosModel : public InspectorListModel<CPlusPlus::Macro>
{
    Q_OBJECT

public:
    enum Columns { LineNumberColumn, MacroColumn, ColumnCount };

    explicit MacrosModel(QObject *parent = nullptr);

    void load(const QList<CPlusPlus::Macro> &macros);
    void clear();

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

// The symbol tree of one document. Every valid index points at a symbol;
// a top-level symbol's parent is the global namespace at (0, 0).
class SymbolsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Columns { SymbolColumn, LineNumberColumn, ColumnCount };

    explicit SymbolsModel(QObject *parent = nullptr);

    void load(const CPlusPlus::Document::Ptr &document);
    void clear();

    // index and parent have to undo each other: for a child made under p, parent must give p's
    // index in column 0 back. Views walk the tree with both and lose their place when the two
    // disagree.
    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void setDocument(const CPlusPlus::Document::Ptr &document);

    // Owns the symbols the indexes point at, so it must stay as long as an index may still be
    // used. Replacing it leaves old indexes pointing at symbols of the former document.
    CPlusPlus::Document::Ptr m_document;
};

// A token with the line and column the translation unit gives its offset.
class TokenRow
{
public:
    CPlusPlus::Token token;
    unsigned line = 0;
    unsigned column = 0;
};

class TokensModel : public InspectorListModel<TokenRow>
{
    Q_OBJECT

public:
    // From 0 for the spelling to 9 for the newline column, which makes ColumnCount 10.
    enum Columns {
        SpelledColumn, KindColumn, IndexColumn, OffsetColumn, LineColumnNumberColumn,
        BytesAndCodepointsColumn, GeneratedColumn, ExpandedColumn, WhiteSpaceColumn,
        NewlineColumn, ColumnCount
    };

    explicit TokensModel(QObject *parent = nullptr);

    // A null unit leaves the rows as they are.
    void load(CPlusPlus::TranslationUnit *translationUnit);
    void clear();

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

class ProjectPartsModel : public InspectorListModel<CppTools::ProjectPart::Ptr>
{
    Q_OBJECT

public:
    enum Columns { PartNameColumn, PartFilePathColumn, ColumnCount };

    explicit ProjectPartsModel(QObject *parent = nullptr);

    // Each part once, in order; remembers the row of the current editor's part.
    void load(const QList<CppTools::ProjectInfo> &projectInfos,
              const CppTools::ProjectPart::Ptr &currentEditorsProjectPart);
    // (current row, file path column); invalid when the part is not listed.
    QModelIndex currentEditorPartIndex() const;
    CppTools::ProjectPart::Ptr projectPartById(const QString &projectPartId) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // A position in m_rows, with -1 for a part that is not listed. It means nothing for other
    // rows, so it has to be set anew whenever they are replaced.
    int m_currentEditorsProjectPartIndex = -1;
};

class WorkingCopyRow
{
public:
    QString filePath;
    QByteArray contents;
    unsigned revision = 0;
};

class WorkingCopyModel : public InspectorListModel<WorkingCopyRow>
{
    Q_OBJECT

public:
    enum Columns { RevisionColumn, FilePathColumn, ColumnCount };

    explicit WorkingCopyModel(QObject *parent = nullptr);

    void load(const CppTools::WorkingCopy &workingCopy);
    // Exact comparison of the stored path; (row, file path column).
    QModelIndex indexOfFile(const QString &filePath) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

class KeyValueModel : public InspectorListModel<QPair<QString, QString>>
{
    Q_OBJECT

public:
    using Table = QList<QPair<QString, QString>>;

    enum Columns { KeyColumn, ValueColumn, ColumnCount };

    explicit KeyValueModel(QObject *parent = nullptr);

    // Table is the same type as the base's row list, so it fits setRows without conversion. As a
    // list it keeps the order of the pairs and may hold the same key twice.
    void load(const Table &table);
    void clear();

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

} // namespace CppEditor::Internal
