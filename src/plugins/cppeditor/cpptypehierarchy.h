#pragma once

#include <core/inavigationwidgetfactory.h>

#include <QList>
#include <QStandardItemModel>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QModelIndex;
class QStackedLayout;
class QStandardItem;
QT_END_NAMESPACE

namespace TextEditor { class TextEditorLinkLabel; }

namespace Utils {
class AnnotatedItemDelegate;
class NavigationTreeView;
} // namespace Utils

namespace CppEditor::Internal {

class CppClass;

// The navigation pane's "Type Hierarchy" view; widgets are made only when a
// pane shows it, so start-up pays for the factory alone.
class CppTypeHierarchyFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    CppTypeHierarchyFactory();

    Core::NavigationView createWidget() override;
};

// The base and derived trees; class items can be dragged as files opened at
// the class's declaration.
class CppTypeHierarchyModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Role {
        AnnotationRole = Qt::UserRole + 1,
        LinkRole = Qt::UserRole + 2
    };

    explicit CppTypeHierarchyModel(QObject *parent = nullptr);

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // Appends the classes below the parent, sorted at each level, with
    // their own bases (or derived classes) below them.
    static void appendClasses(QStandardItem *parent, const QList<CppClass> &classes,
                              QList<CppClass> CppClass::*children);
    static QStandardItem *itemForClass(const CppClass &cppClass);
};

// Shows the base and derived classes of the class under the cursor of the
// current C++ editor; recomputed only on request.
class CppTypeHierarchyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CppTypeHierarchyWidget(QWidget *parent = nullptr);

public slots:
    void perform();

private:
    void openItemLink(const QModelIndex &index);

    TextEditor::TextEditorLinkLabel *m_inspectedClass = nullptr;
    CppTypeHierarchyModel *m_model = nullptr;
    Utils::NavigationTreeView *m_treeView = nullptr;
    Utils::AnnotatedItemDelegate *m_delegate = nullptr;
    QLabel *m_infoLabel = nullptr;
    QWidget *m_hierarchyPage = nullptr;
    QStackedLayout *m_stackLayout = nullptr;
};

} // namespace CppEditor::Internal
