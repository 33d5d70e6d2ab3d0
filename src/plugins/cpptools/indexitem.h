#pragma once

#include <QIcon>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

namespace CppTools {

// One entry of a document's symbol index: the file at the root, then its
// classes, enums, functions and declarations nested as in the source.
// Shared between threads once its tree is built.
class IndexItem
{
    Q_DISABLE_COPY(IndexItem)

    IndexItem() = default;

public:
    enum ItemType {
        Enum = 1 << 0,
        Class = 1 << 1,
        Function = 1 << 2,
        Declaration = 1 << 3,

        All = Enum | Class | Function | Declaration
    };

    using Ptr = QSharedPointer<IndexItem>;

    static Ptr create(const QString &symbolName, const QString &symbolType,
                      const QString &symbolScope, ItemType type, const QString &fileName,
                      int line, int column, const QIcon &icon);
    // A file's root: no name, type Declaration, room for sizeHint children.
    static Ptr create(const QString &fileName, int sizeHint);

    QString scopedSymbolName() const;
    // "int x", "char *p"; empty without a type.
    QString representDeclaration() const;
    // Splits the scoped name at its last "::"; false when it has none, and
    // then name is defaultName and scope the symbol scope.
    bool unqualifiedNameAndScope(const QString &defaultName, QString *name,
                                 QString *scope) const;

    // The file name with the platform's separators, for display.
    QString shortNativeFilePath() const;

    const QString &symbolName() const { return m_symbolName; }
    const QString &symbolType() const { return m_symbolType; }
    const QString &symbolScope() const { return m_symbolScope; }
    const QString &fileName() const { return m_fileName; }
    const QIcon &icon() const { return m_icon; }
    ItemType type() const { return m_type; }
    int line() const { return m_line; }
    int column() const { return m_column; }

    void addChild(const Ptr &childItem) { m_children.append(childItem); }
    void squeeze();

    enum VisitorResult {
        Break,    // the whole walk ends
        Continue, // the next sibling, without this item's children
        Recurse   // this item's children, then the next sibling
    };
    using Visitor = std::function<VisitorResult(const Ptr &)>;

    // Depth first over the descendants; this item is not passed.
    VisitorResult visitAllChildren(const Visitor &visitor) const;

private:
    friend class QSharedPointer<IndexItem>;

    // What a walk reads of every item comes first, in one cache line.
    QString m_symbolName;
    QVector<Ptr> m_children;
    ItemType m_type = All;
    int m_line = 0;
    int m_column = 0;
    QString m_symbolType;
    QString m_symbolScope;
    QString m_fileName;
    QIcon m_icon;
};

} // namespace CppTools

Q_DECLARE_METATYPE(CppTools::IndexItem::Ptr)
