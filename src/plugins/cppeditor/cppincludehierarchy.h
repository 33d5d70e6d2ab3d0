/*
 * Declares the pane that displays a file's include hierarchy, from the tree view up to the factory
 * that creates it. The factory makes a stacked wrapper, whose constructor makes the inner widget.
 * That widget swaps between the tree and an info label, depending on whether its model found rows.
 */
#pragma once

#include <core/inavigationwidgetfactory.h>
#include <utils/itemviews.h>

#include <QList>
#include <QStackedWidget>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QModelIndex;
QT_END_NAMESPACE

namespace Core { class IEditor; }
namespace TextEditor { class TextEditorLinkLabel; }
namespace Utils { class AnnotatedItemDelegate; }

namespace CppEditor::Internal {

class CppEditor;
class CppIncludeHierarchyModel;

// The asterisk would expand a whole subtree, computing every level of it.
class CppIncludeHierarchyTreeView : public Utils::NavigationTreeView
{
    Q_OBJECT

public:
    explicit CppIncludeHierarchyTreeView(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The include hierarchy of the current C++ editor's file, rebuilt on request.
class CppIncludeHierarchyWidget : public QWidget
{
    Q_OBJECT

public:
    CppIncludeHierarchyWidget();
    ~CppIncludeHierarchyWidget() override;

public slots:
    void perform();

private slots:
    void onItemActivated(const QModelIndex &index);
    void editorsClosed(QList<Core::IEditor *> editors);

private:
    void showNoIncludeHierarchyLabel();
    void showIncludeHierarchy();

    // The model, delegate and child widgets belong to this widget through their QObject parents,
    // so the destructor has nothing to delete.
    TextEditor::TextEditorLinkLabel *m_inspectedFile;
    CppIncludeHierarchyModel *m_model;
    CppIncludeHierarchyTreeView *m_treeView;
    Utils::AnnotatedItemDelegate *m_delegate;
    QLabel *m_includeHierarchyInfoLabel;
    // Editor of the last request, not owned. Null when the current editor was not a C++ one or has
    // been closed; editorsClosed then ignores further closings.
    CppEditor *m_editor = nullptr;
};

class CppIncludeHierarchyStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit CppIncludeHierarchyStackedWidget(QWidget *parent = nullptr);
    ~CppIncludeHierarchyStackedWidget() override;

private:
    CppIncludeHierarchyWidget *m_includeHierarchyWidget;
};

class CppIncludeHierarchyFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    CppIncludeHierarchyFactory();

    Core::NavigationView createWidget() override;
};

} // namespace CppEditor::Internal
