/*
 * Declares a two-level tree of base classes and their virtual functions, the Qt item model that
 * exposes it, the proxy that filters it, and the quick fix that offers and carries out the
 * insertion. A class row lists its function rows, and each function row is built with its class as
 * parent, so the tree can be walked both ways. The dialog's view shows the proxy and not the model
 * itself, so a row number in the view need not match one in the model.
 */
#pragma once

#include "cppquickfix.h"

#include <cplusplus/fullyspecifiedtype.h>
#include <texteditor/format.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSortFilterProxyModel>
#include <QString>

namespace CPlusPlus {
class Class;
class ClassOrNamespace;
class ClassSpecifierAST;
class Function;
class Name;
} // namespace CPlusPlus

namespace CppEditor::Internal {

class InsertVirtualMethodsDialog;

// A row of the dialog's tree: a base class or one of its virtual functions.
class InsertVirtualMethodsItem
{
public:
    explicit InsertVirtualMethodsItem(InsertVirtualMethodsItem *parent) : parent(parent) {}
    // Virtual, so that deleting a row through a pointer to this base also runs the destructor of
    // the class or function row behind it.
    virtual ~InsertVirtualMethodsItem() = default;

    virtual QString displayText() const = 0;
    virtual Qt::ItemFlags itemFlags() const = 0;
    virtual Qt::CheckState checkState() const = 0;

    // Starts at -1, which is no valid row number in Qt, so an item that was never given a place
    // can be told apart.
    int row = -1;
    InsertVirtualMethodsItem *parent = nullptr;
};

// ClassItem lists pointers to FunctionItem, and FunctionItem's constructor takes a ClassItem, so
// one of the two has to be declared ahead.
class FunctionItem;

class ClassItem : public InsertVirtualMethodsItem
{
public:
    ClassItem(const QString &className, CPlusPlus::Class *classSymbol);
    ~ClassItem() override;

    QString displayText() const override { return text; }
    Qt::ItemFlags itemFlags() const override;
    Qt::CheckState checkState() const override;
    void removeFunction(int row);

    CPlusPlus::Class *classSymbol;
    QString text;
    QList<FunctionItem *> functions;
};

class FunctionItem : public InsertVirtualMethodsItem
{
public:
    FunctionItem(const CPlusPlus::Function *func, const QString &functionName, ClassItem *parent);

    QString displayText() const override { return text; }
    Qt::ItemFlags itemFlags() const override;
    // A function is either on or off; the partial state of Qt::CheckState does not occur here.
    Qt::CheckState checkState() const override { return checked ? Qt::Checked : Qt::Unchecked; }

    const CPlusPlus::Function *function = nullptr;
    int access = -1;
    bool redeclared = false;
    bool presentInClass = false;
    bool checked = false;
    FunctionItem *nextInGroup = nullptr;
    QString text;
};

class InsertVirtualMethodsModel : public QAbstractItemModel
{
public:
    explicit InsertVirtualMethodsModel(QObject *parent = nullptr);
    ~InsertVirtualMethodsModel() override;

    void clear();
    void appendClass(ClassItem *classItem);
    void removeFunction(FunctionItem *funcItem);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Code that edits this list directly gives attached views no notice; Qt expects row changes to
    // be announced through the model.
    QList<ClassItem *> classes;

private:
    TextEditor::Format format;
};

class InsertVirtualMethodsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit InsertVirtualMethodsFilterModel(QObject *parent = nullptr);

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

    bool hideReimplemented() const { return m_hideReimplemented; }
    // The dialog counts the proxy's rows right after this call, so the new filtering has to be in
    // effect when it returns.
    void setHideReimplemented(bool hide);

private:
    bool m_hideReimplemented = false;
};

class InsertVirtualMethods : public CppQuickFixFactory
{
    Q_OBJECT

public:
    // Without a dialog the factory makes its own.
    explicit InsertVirtualMethods(InsertVirtualMethodsDialog *dialog = nullptr);
    ~InsertVirtualMethods() override;

    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;

private:
    InsertVirtualMethodsDialog *m_dialog;
};

class InsertVirtualMethodsOp : public CppQuickFixOperation
{
public:
    // The numbers go into the user settings and serve as item data in the dialog's combo box, so
    // changing one makes a stored choice select another entry or fall back to the first. The
    // default there is 1, declarations only.
    enum ImplementationMode {
        DeclarationsOnly = 1,
        DefinitionsInsideClass = 2,
        DefinitionsOutsideClass = 4,
        DefinitionsInImplementationFile = 8
    };

    InsertVirtualMethodsOp(const CppQuickFixInterface &interface,
                           InsertVirtualMethodsDialog *dialog);

    bool isValid() const { return m_valid; }
    void perform() override;

private:
    InsertVirtualMethodsDialog *m_dialog;
    CPlusPlus::ClassSpecifierAST *m_classSpecifier = nullptr;
    bool m_valid = false;
    QString m_implementationFileName;
    int m_declarationPosition = 0;
    int m_definitionPosition = 0;
    unsigned m_offeredCount = 0;
    // A template base's parameters bound to the arguments the class gives it.
    using TemplateArguments = QList<QPair<const CPlusPlus::Name *, CPlusPlus::FullySpecifiedType>>;
    // Keyed by symbol address and not by name, so two bases with the same name keep separate
    // entries. For a base B<int> whose parameter is T, the entry of B holds the pair T and int.
    QHash<const CPlusPlus::Class *, TemplateArguments> m_templateArguments;
    // The instance a template base was found through, in the request's context.
    QHash<const CPlusPlus::Class *, CPlusPlus::ClassOrNamespace *> m_instances;
};

} // namespace CppEditor::Internal
