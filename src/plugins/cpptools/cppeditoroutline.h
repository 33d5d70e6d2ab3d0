#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
class QTimer;
class QWidget;
QT_END_NAMESPACE

namespace CPlusPlus { class OverviewModel; }
namespace TextEditor { class TextEditorWidget; }
namespace Utils { class TreeViewComboBox; }

namespace CppTools {

namespace Internal { class OverviewProxyModel; }

// The symbol selector of a C++ editor's tool bar: the symbols of the
// editor's document as a tree that follows the text cursor. Both the
// rebuild and the cursor tracking wait for a pause in typing and for a
// parse of the editor's current text, so no position from an older parse
// is ever shown.
class CppEditorOutline : public QObject
{
    Q_OBJECT

public:
    explicit CppEditorOutline(TextEditor::TextEditorWidget *editorWidget);
    ~CppEditorOutline() override;

    // For the editor's tool bar, which takes ownership.
    QWidget *widget() const;
    CPlusPlus::OverviewModel *model() const;
    bool isSorted() const;

    // Schedules a rebuild from the code model's snapshot; call after each
    // reparse of the editor's document.
    void update();

    // The model's index (source side) of the symbol the cursor is in.
    QModelIndex modelIndex();

signals:
    void modelIndexChanged(const QModelIndex &index);

public slots:
    void updateIndex();
    void setSorted(bool sort);

private slots:
    void updateNow();
    void updateIndexNow();
    void updateToolTip();
    void gotoSymbolInEditor();

private:
    bool isParseCurrent(unsigned editorRevision) const;
    QModelIndex modelIndexForPosition(int line, int column,
                                      const QModelIndex &root = QModelIndex()) const;

    TextEditor::TextEditorWidget *m_editorWidget;
    // Guarded: the tool bar that takes the combo box may go first.
    QPointer<Utils::TreeViewComboBox> m_combo;
    CPlusPlus::OverviewModel *m_model;
    Internal::OverviewProxyModel *m_proxyModel;
    QModelIndex m_modelIndex;
    QAction *m_sortAction;
    QTimer *m_updateTimer;
    QTimer *m_updateIndexTimer;
};

} // namespace CppTools
